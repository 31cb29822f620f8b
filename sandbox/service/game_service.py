"""The scripted game service: an XMPP component that serves every logical service address of the operator,
answers requests {"action", "params"} from rules that tests supply, pushes messages on demand, asks the
server to drop a user's stream, and records every message and presence it receives for tests to read."""

import asyncio
import json
import logging
import re
import time
import xml.etree.ElementTree as ET

from slixmpp import JID, ComponentXMPP
from slixmpp.jid import InvalidJID

from script_checks import ScriptError, _text, jid_matches
from table_engine import LOBBY_ACTIONS, TableEngine
from world import send_seeded_tournaments

log = logging.getLogger('game')

SANDBOX_NS = 'urn:x-ktvsandbox'
_RETRY_SECONDS = 0.2
# The most messages one flood sends, and the mark in its body that each message replaces by its number.
MAX_FLOOD = 100000
FLOOD_NUMBER = '{n}'


def _optional_text(item, key):
    return None if item.get(key) is None else _text(item[key], key)


def _jid(value, what):
    try:
        return str(JID(_text(value, what)))
    except InvalidJID as error:
        raise ScriptError('%s is not a JID: %s' % (what, error))


def _optional_jid(item, key):
    return None if item.get(key) is None else _jid(item[key], key)


def _delay(item, what='delayMs'):
    value = item.get(what, 0)
    if not isinstance(value, (int, float)) or isinstance(value, bool) or value < 0 or value > 600000:
        raise ScriptError('%s must be a number of milliseconds from 0 to 600000' % what)
    return value / 1000.0


def message_body(item):
    """The body of an answer or push: "body" is sent exactly as given, "json" as compact JSON."""
    if 'body' in item:
        return _text(item['body'], 'body')
    if 'json' in item:
        return _text(json.dumps(item['json'], ensure_ascii=False, separators=(',', ':')), 'json')
    raise ScriptError('a message needs "body" (text sent as is) or "json" (sent as compact JSON)')


def keep_record(record, filters):
    """Selects recorded stanzas by sender, addressee (as for rules), action and kind."""
    for key in ('from', 'to'):
        if not jid_matches(filters.get(key), record[key]):
            return False
    return all(filters.get(key) is None or record.get(key) == filters[key] for key in ('action', 'kind'))


class Rule:
    """Answer requests that match (action, addressee, sender) with messages, then maybe drop the sender."""

    _next_id = 0

    def __init__(self, item, service_domain):
        if not isinstance(item, dict):
            raise ScriptError('a rule must be an object')
        Rule._next_id += 1
        self.id = Rule._next_id
        self.owner = _optional_text(item, 'owner')
        self.action = _optional_text(item, 'action')
        self.to = _optional_text(item, 'to')
        self.sender = _optional_text(item, 'from')
        self.times = item.get('times')
        if self.times is not None and (not isinstance(self.times, int) or self.times < 1):
            raise ScriptError('times must be a positive whole number')
        self.delay = _delay(item)
        answers = item.get('answers', [])
        if not isinstance(answers, list):
            raise ScriptError('answers must be a list')
        self.answers = [Answer(a, service_domain) for a in answers]
        self.drop = Drop(item['drop']) if item.get('drop') is not None else None
        # A fallback rule answers only when no other rule matches, so a test's own rules win over defaults.
        self.fallback = item.get('fallback', False)
        if not isinstance(self.fallback, bool):
            raise ScriptError('fallback must be true or false')

    def matches(self, record):
        if self.action is not None and record.get('action') != self.action:
            return False
        return jid_matches(self.to, record['to']) and jid_matches(self.sender, record['from'])


# A text "{now}", "{now+N}", "{week-N}", ... (N whole seconds) of an answer with "relativeTimes": the UTC second of
# the answer, or the 00:00 UTC of its week's Monday, moved by N.
_RELATIVE_TIME = re.compile(r'\{(now|week)(?:([+-])([0-9]{1,12}))?\}')
_WEEK_SECONDS = 604800
_MONDAY_OFFSET = 3 * 86400  # 1970-01-01 was a Thursday


def relative_times(value, now):
    """The value with every text that names a relative time replaced by that time, as an integer."""
    if isinstance(value, dict):
        return {key: relative_times(item, now) for key, item in value.items()}
    if isinstance(value, list):
        return [relative_times(item, now) for item in value]
    if isinstance(value, str):
        match = _RELATIVE_TIME.fullmatch(value)
        if match:
            base = now if match.group(1) == 'now' else now - (now + _MONDAY_OFFSET) % _WEEK_SECONDS
            shift = int(match.group(3) or 0)
            return base - shift if match.group(2) == '-' else base + shift
    return value


class Answer:
    def __init__(self, item, service_domain):
        if not isinstance(item, dict):
            raise ScriptError('an answer must be an object')
        self.body = message_body(item)
        self.sender = service_jid(item['from'], service_domain) if 'from' in item else None
        self.to = _optional_jid(item, 'to')
        self.delay = _delay(item)
        # An echoing answer carries the request's "params" in its "payLoad", over what the rule wrote there.
        self.echo_params = item.get('echoParams', False)
        if not isinstance(self.echo_params, bool):
            raise ScriptError('echoParams must be true or false')
        if self.echo_params:
            if not isinstance(item.get('json'), dict) or not isinstance(item['json'].get('payLoad', {}), dict):
                raise ScriptError('echoParams needs "json" with an object (or no) "payLoad"')
            self.json = item['json']
        # A relative answer names its times from the moment it is sent (a week of events around now).
        self.relative_times = item.get('relativeTimes', False)
        if not isinstance(self.relative_times, bool):
            raise ScriptError('relativeTimes must be true or false')
        if self.relative_times:
            if self.echo_params or 'json' not in item:
                raise ScriptError('relativeTimes needs "json" and no echoParams')
            self.json = item['json']

    def body_for(self, record):
        """The body sent for this request: the rule's own, with its relative times, or with the request's params
        echoed."""
        if self.relative_times:
            body = relative_times(self.json, int(time.time()))
            return _text(json.dumps(body, ensure_ascii=False, separators=(',', ':')), 'json')
        if not self.echo_params:
            return self.body
        params = None
        try:
            request = json.loads(record['body']) if record.get('body') else None
            params = request.get('params') if isinstance(request, dict) else None
        except ValueError:
            pass
        answer = dict(self.json)
        answer['payLoad'] = dict(self.json.get('payLoad', {}), **(params if isinstance(params, dict) else {}))
        try:
            return _text(json.dumps(answer, ensure_ascii=False, separators=(',', ':')), 'json')
        except ScriptError:
            return self.body


class Drop:
    def __init__(self, item):
        if item is True:
            item = {}
        if not isinstance(item, dict):
            raise ScriptError('drop must be true or an object')
        self.condition = _text(item.get('condition') or '', 'condition')
        self.text = _text(item.get('text') or '', 'text')
        self.jid = _optional_jid(item, 'jid')


def service_jid(name, domain):
    """'status' -> status@game.localhost; a JID of the service's own domain passes unchanged."""
    name = _text(name, 'from')
    jid = JID(_jid(name if '@' in name or name == domain else '%s@%s' % (name, domain), 'from'))
    if jid.domain != domain:
        raise ScriptError('the game service can only send from its own domain %s' % domain)
    return str(jid)


class GameService(ComponentXMPP):
    def __init__(self, domain, secret, port, recorder):
        super().__init__(domain, secret, '127.0.0.1', port)
        self.domain = domain
        self.recorder = recorder
        self.rules = []
        self.connected_event = asyncio.Event()
        self._closing = False
        self.tables = TableEngine(self)
        self.lobby_actions = LOBBY_ACTIONS
        self.world = None  # the World it serves, when the sandbox was started with one
        # bare JID -> the tournaments' rules that go with its login lists (POST /_sandbox/game/world/tournaments)
        self.seeded_tournaments = {}
        self.add_event_handler('session_start', self._on_session_start)
        self.add_event_handler('disconnected', self._on_disconnected)
        self.add_event_handler('message', self._on_message)
        self.add_event_handler('message_error', self._on_message)
        self.add_event_handler('presence', self._on_presence)

    # The sandbox never leaves loopback: whatever name slixmpp would look up, the answer is 127.0.0.1.
    async def get_dns_records(self, domain, port=None):
        return [('127.0.0.1', '127.0.0.1', self.server_port)]

    # The server comes back quickly after a restart; keep retrying at a short fixed interval.
    def reschedule_connection_attempt(self):
        if self._current_connection_attempt is None or self._closing:
            return
        self._connect_loop_wait = _RETRY_SECONDS
        self._current_connection_attempt = asyncio.ensure_future(self._connect_routine())

    async def close(self):
        self._closing = True
        self.cancel_connection_attempt()
        if self.transport:
            await self.disconnect(wait=0.5)

    def _on_session_start(self, _event):
        log.info('component %s connected', self.domain)
        self.connected_event.set()

    def _on_disconnected(self, _reason):
        self.connected_event.clear()
        if not self._closing:
            log.info('component stream lost; reconnecting')
            self.loop.call_later(_RETRY_SECONDS, self.connect)

    def _on_message(self, msg):
        body = msg['body']
        record = {'kind': 'message', 'type': msg['type'], 'from': str(msg['from']), 'to': str(msg['to']),
                  'body': body, 'action': None, 'time': time.time()}
        try:
            request = json.loads(body) if body else None
            if isinstance(request, dict) and isinstance(request.get('action'), str):
                record['action'] = request['action']
        except ValueError:
            pass
        self.recorder.add(record)
        if msg['type'] == 'error' or (self.world is not None and self.world.offer(record)):
            return
        if record['action'] == 'getcashgames':
            send_seeded_tournaments(self, record)
        # A rule written for this very connection (its full address) goes before the scenarios' lobby lists, which
        # answer every connection of their hero: tests that share an account never take each other's answers.
        rule = self._take_rule(record, connection_only=True) if record['action'] in self.lobby_actions else None
        if rule is None:
            if self.tables.offer(record):
                return
            rule = self._take_rule(record)
        if rule is None:
            return
        if rule.delay == 0 and all(a.delay == 0 for a in rule.answers):
            self._carry_out(rule, record)  # no waiting, so answers keep the order of the requests
        else:
            asyncio.ensure_future(self._carry_out_later(rule, record))

    def _on_presence(self, pres):
        self.recorder.add({'kind': 'presence', 'type': pres['type'], 'from': str(pres['from']), 'to': str(pres['to']),
                           'body': None, 'action': None, 'time': time.time()})

    def _take_rule(self, record, connection_only=False):
        ordered = [r for r in self.rules if not r.fallback] + [r for r in self.rules if r.fallback]
        if connection_only:
            ordered = [r for r in ordered if not r.fallback and r.sender and '/' in r.sender]
        for rule in ordered:
            if rule.matches(record):
                if rule.times is not None:
                    rule.times -= 1
                    if rule.times == 0:
                        self.rules.remove(rule)
                return rule
        return None

    def _carry_out(self, rule, record):
        for answer in rule.answers:
            self._send_answer(answer, record)
        if rule.drop:
            self.drop(rule.drop.jid or record['from'], rule.drop)

    async def _carry_out_later(self, rule, record):
        await asyncio.sleep(rule.delay)
        for answer in rule.answers:
            if answer.delay:
                await asyncio.sleep(answer.delay)
            self._send_answer(answer, record)
        if rule.drop:
            self.drop(rule.drop.jid or record['from'], rule.drop)

    def _send_answer(self, answer, record):
        self.send_body(answer.to or record['from'], answer.sender or JID(record['to']).bare, answer.body_for(record))

    def send_body(self, to, sender, body):
        self.make_message(mto=to, mfrom=sender, mbody=body, mtype='normal').send()

    def add_rules(self, items):
        rules = [Rule(item, self.domain) for item in items]
        self.rules.extend(rules)
        return [rule.id for rule in rules]

    def remove_rules(self, owner):
        before = len(self.rules)
        self.rules = [r for r in self.rules if owner is not None and r.owner != owner]
        return before - len(self.rules)

    def push(self, item):
        """Sends a message now or after "delayMs"; everything is checked before anything is sent."""
        if not item.get('to'):
            raise ScriptError('a push needs "to"')
        to = _jid(item['to'], 'to')
        sender = service_jid(item.get('from', 'status'), self.domain)
        body = message_body(item)
        wait = _delay(item)
        if wait:
            self.loop.call_later(wait, self.send_body, to, sender, body)
        else:
            self.send_body(to, sender, body)

    def flood(self, item):
        """Sends "count" messages back to back, in order, each the body with every "{n}" replaced by the message's
        number from 0; everything is checked before anything is sent. Answers how many were sent."""
        if not isinstance(item, dict) or not item.get('to'):
            raise ScriptError('a flood needs "to"')
        to = _jid(item['to'], 'to')
        sender = service_jid(item.get('from', 'status'), self.domain)
        body = message_body(item)
        count = item.get('count', 1)
        if not isinstance(count, int) or isinstance(count, bool) or not 1 <= count <= MAX_FLOOD:
            raise ScriptError('count must be a whole number from 1 to %d' % MAX_FLOOD)
        for number in range(count):
            self.send_body(to, sender, body.replace(FLOOD_NUMBER, str(number)))
        return count

    def drop_now(self, item):
        if not isinstance(item, dict) or not item.get('jid'):
            raise ScriptError('a drop needs "jid"')
        self.drop(_jid(item['jid'], 'jid'), Drop(item))

    def ping_now(self, item):
        """How the server answers the pings of one session (full JID): "mute" (never), "delay" (after
        delayMs) or "normal"."""
        if not isinstance(item, dict) or not item.get('jid'):
            raise ScriptError('a ping control needs "jid"')
        mode = item.get('mode', 'normal')
        if mode not in ('mute', 'delay', 'normal'):
            raise ScriptError('ping mode must be "mute", "delay" or "normal"')
        msg = self.make_message(mto=_jid(item['jid'], 'jid'), mfrom=self.domain)
        element = ET.Element('{%s}ping-control' % SANDBOX_NS)
        element.set('mode', mode)
        element.set('delay', str(int(_delay(item) * 1000)))
        msg.xml.append(element)
        msg.send()

    def drop(self, jid, how):
        """Asks the server (its sandbox plugin) to end the streams of a full JID, or of every resource of a
        bare JID: with a stream error when a condition is given, else with a plain close."""
        msg = self.make_message(mto=jid, mfrom=self.domain)
        element = ET.Element('{%s}drop' % SANDBOX_NS)
        if how.condition:
            element.set('condition', how.condition)
        if how.text:
            element.set('text', how.text)
        msg.xml.append(element)
        msg.send()
