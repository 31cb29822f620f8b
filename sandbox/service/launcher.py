"""Starts, restarts and stops the sandbox: a private XMPP server and the services process, both on
127.0.0.1 and on free ports, with throw-away certificates and accounts. Everything of one sandbox lives in
its state folder: run/ (certificates, server data, configuration, logs) and state.json, which tells tests
and tools the ports, the CA file, the accounts, the service addresses and the PIDs. stop ends exactly
the processes a start recorded there, by PID."""

import base64
import concurrent.futures
import contextlib
import fcntl
import hashlib
import json
import os
import secrets
import shutil
import signal
import socket
import ssl
import string
import subprocess
import sys
import time
import urllib.request

SANDBOX_DIR = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
DEFAULT_STATE_DIR = os.path.join(os.path.dirname(SANDBOX_DIR), 'build', 'sandbox')
PYTHON = '/usr/bin/python3'

MASTER_DOMAIN = 'localhost'
MONITOR_DOMAIN = 'monitor.localhost'
GAME_DOMAIN = 'game.localhost'
# Virtual hosts that present the broken certificates, so that clients can be shown to refuse them.
BAD_CERT_HOSTS = {
    'expired': ('expired.localhost', 'expired'),
    'wrongHost': ('wronghost.localhost', 'wronghost'),
    'untrusted': ('untrusted.localhost', 'untrusted'),
}
# The logical service addresses of the login token; the game service serves each as <name>@game.localhost.
SERVICE_KEYS = ['tourctrljid', 'cgctrljid', 'statusjid', 'notifyjid', 'monitorjid', 'cashmonjid', 'achjid',
                'slotjid', 'mscounterjid', 'msfactorjid', 'bshopjid', 'promogamejid', 'labjid', 'hhjid', 'hudjid']

START_SECONDS = 30
# prosodyctl processes registering the players at once
REGISTER_WORKERS = 6
PORT_ATTEMPTS = 5
# The largest stanza the XMPP server takes from the game service (its default is 512 KB).
COMPONENT_STANZA_BYTES = 32 * 1024 * 1024


class SandboxError(Exception):
    pass


class PortTaken(SandboxError):
    pass


def say(text):
    print('sandbox: ' + text, file=sys.stderr, flush=True)


@contextlib.contextmanager
def locked(state_dir):
    """One start or stop at a time per state folder."""
    os.makedirs(state_dir, exist_ok=True)
    with open(os.path.join(state_dir, '.lock'), 'w') as lock:
        fcntl.flock(lock, fcntl.LOCK_EX)
        yield


def write_file(path, text):
    with open(path + '.tmp', 'w') as out:
        out.write(text)
    os.replace(path + '.tmp', path)


def state_path(state_dir):
    return os.path.join(state_dir, 'state.json')


def read_state(state_dir):
    try:
        with open(state_path(state_dir)) as src:
            state = json.load(src)
    except FileNotFoundError:
        return None
    except ValueError as error:
        raise SandboxError('unreadable state file %s: %s' % (state_path(state_dir), error))
    if not isinstance(state, dict) or not isinstance(state.get('runDir'), str) or \
            not isinstance(state.get('pids'), dict):
        raise SandboxError('state file %s does not describe a sandbox' % state_path(state_dir))
    return state


def free_ports(count):
    sockets = []
    try:
        for _ in range(count):
            sock = socket.socket()
            sock.bind(('127.0.0.1', 0))
            sockets.append(sock)
        return [sock.getsockname()[1] for sock in sockets]
    finally:
        for sock in sockets:
            sock.close()


def lua_string(text):
    if '\n' in text or '\r' in text:
        raise SandboxError('path with a line break: %r' % text)
    return '"' + text.replace('\\', '\\\\').replace('"', '\\"') + '"'


def prosody_config(run_dir, xmpp_port, component_port, secret):
    certs = os.path.join(run_dir, 'certs')
    cert = lambda name: 'ssl = { certificate = %s; key = %s; }' % (
        lua_string(os.path.join(certs, name + '.crt')), lua_string(os.path.join(certs, name + '.key')))
    lines = [
        '-- Written by sandbox/start for one run; never the system configuration.',
        'run_as_root = true' if os.geteuid() == 0 else '',
        'data_path = %s' % lua_string(os.path.join(run_dir, 'data')),
        'certificates = %s' % lua_string(certs),
        'plugin_paths = { %s }' % lua_string(os.path.join(SANDBOX_DIR, 'prosody-plugins')),
        'log = { { levels = { min = "info" }, to = "file", filename = %s } }' % lua_string(
            os.path.join(run_dir, 'prosody.log')),
        'interfaces = { "127.0.0.1" }',
        'local_interfaces = { "127.0.0.1" }',
        'c2s_interfaces = { "127.0.0.1" }',
        'c2s_ports = { %d }' % xmpp_port,
        'c2s_direct_tls_ports = { }',
        'legacy_ssl_ports = { }',
        'component_interfaces = { "127.0.0.1" }',
        'component_ports = { %d }' % component_port,
        'modules_enabled = { "roster", "saslauth", "tls", "disco", "ping", "sandbox_drop", "sandbox_ping" }',
        'modules_disabled = { "s2s", "s2s_auth_certs", "offline" }',
        'c2s_require_encryption = true',
        'allow_unencrypted_plain_auth = false',
        'authentication = "internal_hashed"',
        'storage = "internal"',
        'network_settings = { nagle = false }',
        # Beyond the client's own bound (24 MiB): what the client is sent, the server passes on.
        'component_stanza_size_limit = %d' % COMPONENT_STANZA_BYTES,
        'sandbox_control_component = %s' % lua_string(GAME_DOMAIN),
        '',
        'VirtualHost "%s"' % MASTER_DOMAIN, '  ' + cert('server'),
        'VirtualHost "%s"' % MONITOR_DOMAIN, '  ' + cert('server'),
    ]
    for host, cert_name in BAD_CERT_HOSTS.values():
        lines += ['VirtualHost "%s"' % host, '  ' + cert(cert_name)]
    lines += ['Component "%s"' % GAME_DOMAIN, '  component_secret = %s' % lua_string(secret)]
    return '\n'.join(lines) + '\n'


def spawn(argv, log_path):
    # A session of its own, no inherited output: the caller (a CTest fixture, a test) may exit or wait
    # on its pipes without being held up by, or taking down, the servers it started.
    with open(log_path, 'ab') as out:
        return subprocess.Popen(argv, stdin=subprocess.DEVNULL, stdout=out, stderr=subprocess.STDOUT,
                                start_new_session=True, close_fds=True, cwd=os.path.dirname(log_path))


def register_accounts(config_file, run_dir, accounts):
    # One prosodyctl a account, each writing its own account file: a few at a time, since a loaded machine makes
    # each start slow and a fixture of many players would otherwise take most of a minute.
    with open(os.path.join(run_dir, 'prosodyctl.log'), 'ab') as out:
        def register(account):
            username, domain, password = account
            done = subprocess.run(['prosodyctl', '--config', config_file, 'register', username, domain, password],
                                  stdin=subprocess.DEVNULL, stdout=out, stderr=subprocess.STDOUT)
            return None if done.returncode == 0 else '%s@%s' % (username, domain)
        with concurrent.futures.ThreadPoolExecutor(max_workers=REGISTER_WORKERS) as pool:
            failed = [name for name in pool.map(register, accounts) if name]
    if failed:
        raise SandboxError('prosodyctl could not register %s (see %s/prosodyctl.log)' % (failed[0], run_dir))


def wait_for_starttls(port, process, log_file, deadline):
    """Waits until the server offers required STARTTLS for the master domain on the port."""
    header = ("<?xml version='1.0'?><stream:stream to='%s' xmlns='jabber:client' "
              "xmlns:stream='http://etherx.jabber.org/streams' version='1.0'>" % MASTER_DOMAIN).encode()
    while time.monotonic() < deadline:
        if process.poll() is not None:
            raise SandboxError('the XMPP server ended with status %s (see %s)' % (process.returncode, log_file))
        with contextlib.suppress(OSError):
            with open(log_file, errors='replace') as src:
                if 'Failed to open server port' in src.read():
                    raise PortTaken('an XMPP port was taken')
        try:
            with socket.create_connection(('127.0.0.1', port), timeout=2) as sock:
                sock.sendall(header)
                data = b''
                while b'</stream:features>' not in data:
                    chunk = sock.recv(4096)
                    if not chunk:
                        break
                    data += chunk
                if b'urn:ietf:params:xml:ns:xmpp-tls' in data and b'<required' in data:
                    return
        except OSError:
            pass
        time.sleep(0.02)
    raise SandboxError('the XMPP server did not offer STARTTLS in time (see %s)' % log_file)


def process_alive(pid):
    with contextlib.suppress(ChildProcessError, OSError):
        os.waitpid(pid, os.WNOHANG)  # reaps it when it is our own child
    try:
        with open('/proc/%d/stat' % pid) as src:
            return src.read().rsplit(')', 1)[1].split()[0] not in ('Z', 'X')
    except (FileNotFoundError, IndexError, ProcessLookupError):
        return False


def is_ours(pid, marker):
    """True when the PID is still the process we started: alive and with our run folder in its arguments."""
    if not isinstance(pid, int) or pid <= 1 or not process_alive(pid):
        return False
    try:
        with open('/proc/%d/cmdline' % pid, 'rb') as src:
            return marker.encode() in src.read()
    except OSError:
        return False


def terminate(pid, marker, seconds=5.0):
    if not is_ours(pid, marker):
        return
    for signum, wait in ((signal.SIGTERM, seconds), (signal.SIGKILL, 2.0)):
        with contextlib.suppress(ProcessLookupError):
            os.kill(pid, signum)
        deadline = time.monotonic() + wait
        while time.monotonic() < deadline:
            if not process_alive(pid):
                return
            time.sleep(0.02)


def stop_recorded(state_dir):
    """Ends the processes the state file records and removes the state file; logs stay in run/."""
    state = read_state(state_dir)
    if state is None:
        return False
    pids = state['pids']
    for name in ('services', 'prosody'):
        if name in pids:
            terminate(pids[name], state['runDir'])
    os.remove(state_path(state_dir))
    return True


class Launch:
    """One start: chooses ports, writes the configuration, starts and watches the processes."""

    def __init__(self, state_dir, users, monitor_password, content_dir=None, cdn_dir=None, world_file=None):
        self.state_dir = os.path.abspath(state_dir)
        self.world_file = os.path.abspath(world_file) if world_file else None
        self.content_dir = os.path.abspath(content_dir) if content_dir else None
        self.cdn_dir = os.path.abspath(cdn_dir) if cdn_dir else None
        self.run_dir = os.path.join(self.state_dir, 'run')
        self.certs = os.path.join(self.run_dir, 'certs')
        self.config_file = os.path.join(self.run_dir, 'prosody.cfg.lua')
        self.secret = secrets.token_hex(16)
        self.token = secrets.token_hex(16)
        self.monitor_password = monitor_password or ''.join(
            secrets.choice(string.ascii_lowercase) for _ in range(7))
        self.users = [{'username': 'player%d' % n, 'password': secrets.token_urlsafe(12),
                       'jid': 'player%d@%s' % (n, MASTER_DOMAIN), 'monitorJid': 'player%d@%s' % (n, MONITOR_DOMAIN)}
                      for n in range(1, users + 1)]
        self.pids = {}
        self.ports = {}
        self.server_spki = None
        self.deadline = time.monotonic() + START_SECONDS

    def run(self):
        shutil.rmtree(self.run_dir, ignore_errors=True)
        os.makedirs(os.path.join(self.run_dir, 'data'))
        if subprocess.run([os.path.join(SANDBOX_DIR, 'certs'), self.certs], stdin=subprocess.DEVNULL).returncode:
            raise SandboxError('could not make the certificates')
        self.server_spki = spki_hash(os.path.join(self.certs, 'server.crt'))
        self._write_prosody_config(*free_ports(2))
        accounts = [(u['username'], MASTER_DOMAIN, u['password']) for u in self.users]
        accounts += [(u['username'], MONITOR_DOMAIN, self.monitor_password) for u in self.users]
        register_accounts(self.config_file, self.run_dir, accounts)
        # The servers' start has its own window: however long the registration took, it is not taken from it.
        self.deadline = time.monotonic() + START_SECONDS
        try:
            self._start_prosody_on_free_ports()
            self._start_services_on_free_port()
        except BaseException:
            for name in ('services', 'prosody'):
                if name in self.pids:
                    terminate(self.pids[name], self.run_dir)
            with contextlib.suppress(FileNotFoundError):
                os.remove(state_path(self.state_dir))
            raise
        self._write_state('running')
        return self.description()

    def _write_prosody_config(self, xmpp_port, component_port):
        self.ports.update(xmpp=xmpp_port, component=component_port)
        write_file(self.config_file, prosody_config(self.run_dir, xmpp_port, component_port, self.secret))

    def _start_prosody_on_free_ports(self):
        for attempt in range(PORT_ATTEMPTS):
            if attempt:
                self._write_prosody_config(*free_ports(2))
            try:
                self.pids['prosody'] = start_prosody(self.run_dir, self.config_file, self.ports['xmpp'],
                                                     self.deadline, lambda pid: self._note_pid('prosody', pid))
                return
            except PortTaken:
                terminate(self.pids.pop('prosody'), self.run_dir)
        raise SandboxError('no free XMPP ports after %d attempts' % PORT_ATTEMPTS)

    def _start_services_on_free_port(self):
        ready = os.path.join(self.run_dir, 'services.ready')
        log_file = os.path.join(self.run_dir, 'services.log')
        for _ in range(PORT_ATTEMPTS):
            self.ports['https'] = free_ports(1)[0]
            config = {'gameDomain': GAME_DOMAIN, 'componentSecret': self.secret,
                      'componentPort': self.ports['component'], 'httpsPort': self.ports['https'],
                      'certFile': os.path.join(self.certs, 'server.crt'),
                      'keyFile': os.path.join(self.certs, 'server.key'),
                      'controlToken': self.token, 'readyFile': ready, 'sandbox': self.description()}
            config_file = os.path.join(self.run_dir, 'services.json')
            write_file(config_file, json.dumps(config, indent=1))
            process = spawn([PYTHON, '-B', os.path.join(SANDBOX_DIR, 'service', 'services.py'),
                             '--config', config_file], log_file)
            self._note_pid('services', process.pid)
            while not os.path.exists(ready):
                if process.poll() == 3:
                    break  # the HTTPS port was taken in the meantime: try another
                if process.returncode is not None:
                    raise SandboxError('the services ended with status %d (see %s)' % (process.returncode, log_file))
                if time.monotonic() > self.deadline:
                    raise SandboxError('the services did not become ready in time (see %s)' % log_file)
                time.sleep(0.02)
            else:
                return
            del self.pids['services']
        raise SandboxError('no free HTTPS port after %d attempts' % PORT_ATTEMPTS)

    def _note_pid(self, name, pid):
        self.pids[name] = pid
        self._write_state('starting')  # lets stop clean up even if this start dies half-way

    def description(self):
        certs = lambda name: os.path.join(self.certs, name)
        extra = {'contentDir': self.content_dir} if self.content_dir else {}
        if self.cdn_dir:
            extra['cdnDir'] = self.cdn_dir
        if self.world_file:
            extra['worldFile'] = self.world_file
        if self.server_spki:
            extra['serverSpki'] = self.server_spki
        return dict(extra, **{
            'host': '127.0.0.1',
            'xmppPort': self.ports.get('xmpp'), 'componentPort': self.ports.get('component'),
            'httpsPort': self.ports.get('https'), 'httpsBase': 'https://127.0.0.1:%s' % self.ports.get('https'),
            'caFile': certs('ca.crt'),
            'certs': {'ca': certs('ca.crt'), 'server': certs('server.crt'), 'serverKey': certs('server.key'),
                      'wrongHost': certs('wronghost.crt'), 'expired': certs('expired.crt'),
                      'unrelatedCa': certs('unrelated-ca.crt'), 'untrusted': certs('untrusted.crt')},
            'domains': dict({'master': MASTER_DOMAIN, 'monitor': MONITOR_DOMAIN, 'game': GAME_DOMAIN},
                            **{key: host for key, (host, _) in BAD_CERT_HOSTS.items()}),
            'users': self.users,
            'monitorPassword': self.monitor_password,
            'jids': {key: '%s@%s' % (key[:-3], GAME_DOMAIN) for key in SERVICE_KEYS},
            'controlToken': self.token,
        })

    def _write_state(self, status):
        state = dict(self.description(), status=status, stateDir=self.state_dir, runDir=self.run_dir,
                     configFile=self.config_file, pids=dict(self.pids),
                     logs={'prosody': os.path.join(self.run_dir, 'prosody.log'),
                           'services': os.path.join(self.run_dir, 'services.log')})
        write_file(state_path(self.state_dir), json.dumps(state, indent=1) + '\n')


def spki_hash(cert_file):
    """The base64 SHA-256 of a certificate's public key (its DER SubjectPublicKeyInfo): what a browser is told to
    trust one server by, in place of the CA."""
    key = subprocess.run(['openssl', 'x509', '-in', cert_file, '-noout', '-pubkey'], capture_output=True, check=True)
    der = subprocess.run(['openssl', 'pkey', '-pubin', '-outform', 'DER'], input=key.stdout, capture_output=True,
                         check=True)
    return base64.b64encode(hashlib.sha256(der.stdout).digest()).decode('ascii')


def start_prosody(run_dir, config_file, xmpp_port, deadline, note_pid):
    log_file = os.path.join(run_dir, 'prosody.log')
    with contextlib.suppress(FileNotFoundError):
        os.remove(log_file)
    process = spawn(['prosody', '-F', '--config', config_file], os.path.join(run_dir, 'prosody.out'))
    note_pid(process.pid)
    wait_for_starttls(xmpp_port, process, log_file, deadline)
    return process.pid


def component_connected(state):
    context = ssl.create_default_context(cafile=state['caFile'])
    request = urllib.request.Request(state['httpsBase'] + '/_sandbox/status',
                                     headers={'X-Sandbox-Token': state['controlToken']})
    try:
        with urllib.request.urlopen(request, context=context, timeout=5) as answer:
            return json.load(answer)['component'] is True
    except (OSError, ValueError, KeyError) as error:
        raise SandboxError('the services do not answer: %s' % error)


def start(state_dir, users, monitor_password, content_dir=None, cdn_dir=None, world_file=None):
    with locked(state_dir):
        if stop_recorded(state_dir):
            say('stopped the previous sandbox of %s' % state_dir)
        return Launch(state_dir, users, monitor_password, content_dir, cdn_dir, world_file).run()


def _running_state(state_dir):
    state = read_state(state_dir)
    if state is None or state.get('status') != 'running':
        raise SandboxError('no running sandbox in %s' % state_dir)
    return state


def stop_xmpp(state_dir):
    """Kills only the XMPP server: its port refuses connections until start_xmpp."""
    with locked(state_dir):
        state = _running_state(state_dir)
        pid = state['pids'].get('prosody')
        # Killed outright: a terminate signal would let the server shut down and tell its clients so, which is
        # not an outage.
        if is_ours(pid, state['runDir']):
            with contextlib.suppress(ProcessLookupError):
                os.kill(pid, signal.SIGKILL)
            deadline = time.monotonic() + 5.0
            while process_alive(pid) and time.monotonic() < deadline:
                time.sleep(0.02)
        state['pids'].pop('prosody', None)
        write_file(state_path(state_dir), json.dumps(state, indent=1) + '\n')
        return state


def start_xmpp(state_dir):
    """Starts the XMPP server again after stop_xmpp, on the same ports and data."""
    return restart_xmpp(state_dir)


def restart_xmpp(state_dir, graceful=False):
    """Ends the XMPP server (if still running) and starts it again on the same ports and data. Graceful: the
    server is asked to shut down, so that its clients see a system-shutdown stream error."""
    with locked(state_dir):
        state = _running_state(state_dir)
        run_dir = state['runDir']
        terminate(state['pids'].get('prosody'), run_dir, seconds=5.0 if graceful else 0)
        deadline = time.monotonic() + START_SECONDS

        def note(pid):
            state['pids']['prosody'] = pid
            write_file(state_path(state_dir), json.dumps(state, indent=1) + '\n')
        start_prosody(run_dir, state['configFile'], state['xmppPort'], deadline, note)
        while not component_connected(state):
            if time.monotonic() > deadline:
                raise SandboxError('the game service did not reconnect in time')
            time.sleep(0.02)
        return state


def watch_owner(state_dir, owner_pid):
    """Starts a detached watch that stops this sandbox once owner_pid has gone (see owner_watch.py)."""
    services_pid = (read_state(state_dir) or {}).get('pids', {}).get('services')
    if services_pid is None:
        return
    watch = os.path.join(os.path.dirname(os.path.abspath(__file__)), 'owner_watch.py')
    # Detached and holding none of the caller's pipes: whoever waits for the start's output is not kept waiting.
    subprocess.Popen([sys.executable, watch, str(owner_pid), state_dir, str(services_pid)],
                     stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                     start_new_session=True, close_fds=True)


def stop(state_dir):
    with locked(state_dir):
        return stop_recorded(state_dir)
