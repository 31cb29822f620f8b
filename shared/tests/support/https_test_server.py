#!/usr/bin/python3
"""HTTPS server on loopback for the HTTP client tests (standard library only).

Usage: https_test_server.py NAME:CERT:KEY|NAME:raw|NAME:plain [...]

Starts one TLS listener per NAME:CERT:KEY argument (one whose NAME starts with "tls12" speaks TLS 1.2 at most) (a NAME:raw listener instead writes bytes that are not TLS to
every client and closes; a NAME:plain listener serves the paths below over plain HTTP) on 127.0.0.1, each on a free port chosen by the system, prints one line
"NAME PORT" per listener and then "ready", and serves until its standard input closes (so it never outlives the
test process that started it). Every listener serves the same paths:

  /echo...              "METHOD TARGET", the request header lines, an empty line and the request body
  /status/CODE          answers with that status and the body "status CODE"
  /redirect/N           302 to /redirect/N-1, and /redirect/0 to /echo/redirected
  /redirect-loop        302 to itself, for ever
  /gzip                 a known text, gzip-encoded when the client accepts it
  /setcookie?NAME=VALUE sets that cookie
  /cookies              the Cookie header the client sent
  /peer                 the client's address and port, which tell one connection from another
  /resumed              "resumed" when the connection's TLS session was resumed, "full" after a full handshake
  /bytes/N              N bytes of the pattern i % 251, honouring "Range: bytes=START-"
  /slow/N               N chunks of 1024 bytes, one every 20 ms (Content-Length known)
  /garbage              bytes that are not HTTP, then close
  /midclose             announces 100000 bytes, sends 1000, closes
  /stream/N             N bytes in chunked encoding (no length known in advance)
  /gzipbomb/N           N zero bytes, gzip-encoded (a few KB on the wire)
  /headerflood/N        N header lines of 1000 bytes each
  /redirect-to?URL      302 to the URL given (percent-encoded) as the query
  /quiet                announces 1000 bytes and then sends nothing for a minute
  /trickle/N            N bytes, one every 200 ms (Content-Length known)
"""

import gzip
import http.server
import os
import socket
import ssl
import sys
import threading
import time
import urllib.parse
import zlib

GZIP_TEXT = b"compressed answer " * 200
PATTERN = bytes(i % 251 for i in range(251 * 1024))


def pattern_bytes(start, end):
    """The bytes start..end-1 of the endless pattern i % 251."""
    out = bytearray()
    pos = start
    while pos < end:
        offset = pos % 251
        take = min(end - pos, len(PATTERN) - offset)
        out += PATTERN[offset:offset + take]
        pos += take
    return bytes(out)


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"
    # Headers and body go out in separate writes; with Nagle on, each answer would wait for a delayed ACK.
    disable_nagle_algorithm = True

    def log_message(self, *args):
        pass

    def setup(self):
        super().setup()
        self.connection.settimeout(30)

    def do_GET(self):
        self.dispatch()

    def do_POST(self):
        self.dispatch()

    def do_HEAD(self):
        self.dispatch()

    def read_body(self):
        length = int(self.headers.get("Content-Length") or 0)
        return self.rfile.read(length) if length > 0 else b""

    def answer(self, code, body, headers=()):
        self.send_response(code)
        for name, value in headers:
            self.send_header(name, value)
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        if self.command != "HEAD":
            self.wfile.write(body)

    def dispatch(self):
        body = self.read_body()
        path, _, query = self.path.partition("?")
        parts = path.strip("/").split("/")
        route = parts[0]
        arg = parts[1] if len(parts) > 1 else ""
        handler = getattr(self, "route_" + route.replace("-", "_"), None)
        if handler is None:
            self.answer(404, b"no such path")
            return
        handler(arg, query, body)

    def route_echo(self, arg, query, body):
        head = ("%s %s\n" % (self.command, self.path)).encode()
        self.answer(200, head + bytes(self.headers) + body, [("Content-Type", "text/plain")])

    def route_status(self, arg, query, body):
        self.answer(int(arg), ("status " + arg).encode())

    def route_redirect(self, arg, query, body):
        left = int(arg)
        target = "/redirect/%d" % (left - 1) if left > 0 else "/echo/redirected"
        self.answer(302, b"moved", [("Location", target)])

    def route_redirect_loop(self, arg, query, body):
        self.answer(302, b"again", [("Location", "/redirect-loop")])

    def route_gzip(self, arg, query, body):
        if "gzip" in (self.headers.get("Accept-Encoding") or ""):
            self.answer(200, gzip.compress(GZIP_TEXT), [("Content-Encoding", "gzip")])
        else:
            self.answer(200, GZIP_TEXT)

    def route_setcookie(self, arg, query, body):
        self.answer(200, b"cookie set", [("Set-Cookie", query + "; Path=/")])

    def route_cookies(self, arg, query, body):
        self.answer(200, (self.headers.get("Cookie") or "").encode())

    def route_resumed(self, arg, query, body):
        self.answer(200, b"resumed" if self.connection.session_reused else b"full")

    def route_peer(self, arg, query, body):
        self.answer(200, ("%s:%d" % self.client_address[:2]).encode())

    def route_bytes(self, arg, query, body):
        total = int(arg)
        rng = self.headers.get("Range")
        if rng and rng.startswith("bytes=") and rng.endswith("-"):
            start = int(rng[6:-1])
            if start >= total:
                self.answer(416, b"", [("Content-Range", "bytes */%d" % total)])
                return
            self.answer(206, pattern_bytes(start, total),
                        [("Content-Range", "bytes %d-%d/%d" % (start, total - 1, total))])
            return
        self.answer(200, pattern_bytes(0, total))

    def route_slow(self, arg, query, body):
        chunks = int(arg)
        self.send_response(200)
        self.send_header("Content-Length", str(chunks * 1024))
        self.end_headers()
        for i in range(chunks):
            self.wfile.write(pattern_bytes(i * 1024, (i + 1) * 1024))
            self.wfile.flush()
            time.sleep(0.02)

    def route_garbage(self, arg, query, body):
        self.wfile.write(b"\x00\xffTHIS IS NOT HTTP\r\n\x01\x02\x03" * 50)
        self.wfile.flush()
        self.close_connection = True

    def route_midclose(self, arg, query, body):
        self.send_response(200)
        self.send_header("Content-Length", "100000")
        self.end_headers()
        self.wfile.write(pattern_bytes(0, 1000))
        self.wfile.flush()
        self.close_connection = True

    def send_chunked(self, chunks, headers=()):
        self.send_response(200)
        for name, value in headers:
            self.send_header(name, value)
        self.send_header("Transfer-Encoding", "chunked")
        self.end_headers()
        try:
            for chunk in chunks:
                self.wfile.write(b"%x\r\n%s\r\n" % (len(chunk), chunk))
            self.wfile.write(b"0\r\n\r\n")
            self.wfile.flush()
        except OSError:
            self.close_connection = True  # the client gave up, as it should

    def route_stream(self, arg, query, body):
        total = int(arg)
        block = pattern_bytes(0, 251 * 256)

        def chunks():
            sent = 0
            while sent < total:
                part = block[:min(len(block), total - sent)]
                sent += len(part)
                yield part
        self.send_chunked(chunks())

    def route_endless(self, arg, query, body):
        block = pattern_bytes(0, 64 * 1024)

        def chunks():
            while True:
                yield block
        self.send_chunked(chunks())

    def route_gzipbomb(self, arg, query, body):
        total = int(arg)
        compressor = zlib.compressobj(9, zlib.DEFLATED, 31)
        zeros = bytes(1 << 20)

        def chunks():
            left = total
            while left > 0:
                part = compressor.compress(zeros[:min(left, len(zeros))])
                left -= min(left, len(zeros))
                if part:
                    yield part
            yield compressor.flush()
        self.send_chunked(chunks(), [("Content-Encoding", "gzip")])

    def route_redirect_to(self, arg, query, body):
        self.answer(302, b"moved", [("Location", urllib.parse.unquote(query))])

    def route_quiet(self, arg, query, body):
        self.send_response(200)
        self.send_header("Content-Length", "1000")
        self.end_headers()
        self.wfile.flush()
        time.sleep(60)
        self.close_connection = True

    def route_trickle(self, arg, query, body):
        self.send_response(200)
        self.send_header("Content-Length", arg)
        self.end_headers()
        try:
            for i in range(int(arg)):
                self.wfile.write(b"t")
                self.wfile.flush()
                time.sleep(0.2)
        except OSError:
            self.close_connection = True

    def route_headerflood(self, arg, query, body):
        self.send_response(200)
        filler = "x" * 990
        try:
            for i in range(int(arg)):
                self.send_header("X-Flood-%05d" % i, filler)
                if i % 100 == 99:
                    self.flush_headers()
            self.send_header("Content-Length", "0")
            self.end_headers()
        except OSError:
            self.close_connection = True


class PlainServer(http.server.ThreadingHTTPServer):
    daemon_threads = True
    allow_reuse_address = True

    def __init__(self):
        super().__init__(("127.0.0.1", 0), Handler)

    def handle_error(self, request, client_address):
        pass


class TlsServer(http.server.ThreadingHTTPServer):
    daemon_threads = True
    allow_reuse_address = True

    def __init__(self, context):
        self.context = context
        super().__init__(("127.0.0.1", 0), Handler)

    def get_request(self):
        sock, addr = self.socket.accept()
        # The handshake runs in the handler's thread, so a client that stalls it cannot block the listener.
        return self.context.wrap_socket(sock, server_side=True, do_handshake_on_connect=False), addr

    def finish_request(self, request, client_address):
        try:
            request.settimeout(30)
            request.do_handshake()
        except (OSError, ssl.SSLError):
            request.close()  # a rejected certificate or plain-text client: nothing to serve
            return
        super().finish_request(request, client_address)

    def handle_error(self, request, client_address):
        pass  # clients that give up mid-answer are part of the tests


def serve_raw_garbage(listener):
    while True:
        client, _ = listener.accept()
        try:
            client.sendall(b"HTTP/1.1 200 OK\r\nthis is no TLS record\r\n\r\n")
        except OSError:
            pass
        client.close()


def main():
    servers = []
    for arg in sys.argv[1:]:
        if arg.endswith(":raw"):
            listener = socket.create_server(("127.0.0.1", 0))
            print(arg[:-4], listener.getsockname()[1])
            threading.Thread(target=serve_raw_garbage, args=(listener,), daemon=True).start()
            continue
        if arg.endswith(":plain"):
            server = PlainServer()
            servers.append(server)
            print(arg[:-6], server.server_address[1])
            continue
        name, cert, key = arg.split(":")
        context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        context.minimum_version = ssl.TLSVersion.TLSv1_2
        if name.startswith("tls12"):
            context.maximum_version = ssl.TLSVersion.TLSv1_2
        context.load_cert_chain(cert, key)
        server = TlsServer(context)
        servers.append(server)
        print(name, server.server_address[1])
    print("ready", flush=True)
    for server in servers:
        threading.Thread(target=server.serve_forever, kwargs={"poll_interval": 0.05}, daemon=True).start()
    sys.stdin.read()  # ends when the test process closes the pipe or exits
    os._exit(0)


if __name__ == "__main__":
    main()
