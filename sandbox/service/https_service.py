"""The operator's HTTPS services on loopback: answers from the route table (http_routes.ROUTES) and from
routes that tests add at run time, a record of every request, and the sandbox's control interface under
/_sandbox/ (X-Sandbox-Token required) through which tests script the game service and the routes."""

import asyncio
import hmac
import json
import mimetypes
import os
import time

from aiohttp import web

import handhistory_route
import casino_route
import leaderboard_route
import realitycheck_route
import http_routes
from script_checks import ScriptError
from recorder import Recorder
from world import check_seeded_tournaments

CONTROL_PREFIX = '/_sandbox/'
MAX_WAIT_SECONDS = 60


def _compact(value):
    return json.dumps(value, ensure_ascii=False, separators=(',', ':'))


class Route:
    def __init__(self, item, allow_handler):
        if not isinstance(item, dict):
            raise ScriptError('a route must be an object')
        self.method = str(item.get('method', 'GET')).upper()
        # Either an exact "path" or a "prefix" that every path beginning with it matches.
        self.path = item.get('path')
        self.prefix = item.get('prefix')
        if (self.path is None) == (self.prefix is None):
            raise ScriptError('a route needs either a "path" or a "prefix"')
        where = self.path if self.path is not None else self.prefix
        if not isinstance(where, str) or not where.startswith('/'):
            raise ScriptError('a route\'s "path" or "prefix" must begin with "/"')
        if where.startswith(CONTROL_PREFIX):
            raise ScriptError('paths below %s belong to the control interface' % CONTROL_PREFIX)
        self.status = item.get('status', 200)
        if not isinstance(self.status, int) or not 100 <= self.status <= 599:
            raise ScriptError('status must be an HTTP status code')
        self.headers = item.get('headers', {})
        if not isinstance(self.headers, dict) or not all(
                isinstance(k, str) and isinstance(v, str) for k, v in self.headers.items()):
            raise ScriptError('headers must map names to texts')
        self.handler = item.get('handler') if allow_handler else None
        self.owner = item.get('owner')
        delay = item.get('delayMs', 0)
        if not isinstance(delay, (int, float)) or delay < 0 or delay > 600000:
            raise ScriptError('delayMs must be a number of milliseconds from 0 to 600000')
        self.delay = delay / 1000.0
        # Faults: "reset" closes the connection without any answer; "shortBy" announces that many bytes more in
        # Content-Length than the body it sends, then closes.
        self.reset = item.get('reset', False) is True
        self.short_by = item.get('shortBy', 0)
        if not isinstance(self.short_by, int) or isinstance(self.short_by, bool) or not 0 <= self.short_by <= 1 << 30:
            raise ScriptError('shortBy must be a byte count from 0')
        # "file": an absolute path whose bytes are the body, with range requests (206, and 416 past the end).
        self.file = item.get('file')
        if self.file is not None:
            if not isinstance(self.file, str) or not os.path.isabs(self.file):
                raise ScriptError('"file" must be an absolute path')
            if self.short_by:
                raise ScriptError('"shortBy" needs a "json" or "body" route')
        # "dir": with a "prefix", an absolute folder whose file below it (the rest of the path) is the body, with the
        # same rules as "file"; a rest holding a ".." part, a "\\" or starting with "/" answers 400.
        self.dir = item.get('dir')
        if self.dir is not None:
            if not isinstance(self.dir, str) or not os.path.isabs(self.dir) or self.prefix is None:
                raise ScriptError('"dir" must be an absolute folder on a "prefix" route')
            if self.file is not None or self.short_by:
                raise ScriptError('"dir" goes without "file" and "shortBy"')
        # "rangeStatus": a file route's answer, without a body, to a request that asks for a range.
        self.range_status = item.get('rangeStatus')
        if self.range_status is not None and (
                self.file is None or not isinstance(self.range_status, int) or isinstance(self.range_status, bool)
                or not 100 <= self.range_status <= 599):
            raise ScriptError('"rangeStatus" must be a status from 100 to 599 on a "file" route')
        if self.handler is None and (self.reset or self.file is not None or self.dir is not None):
            self.body, self.content_type = '', 'application/octet-stream'
        elif self.handler is None:
            if 'json' in item:
                self.body, self.content_type = _compact(item['json']), 'application/json'
            elif isinstance(item.get('body'), str):
                self.body, self.content_type = item['body'], 'text/plain'
            else:
                raise ScriptError('a route needs "json" or "body" (text)')

    def matches(self, method, path):
        # A HEAD is answered by a GET route: the same status and headers, without the body.
        if self.method not in ('*', method) and not (method == 'HEAD' and self.method == 'GET'):
            return False
        return self.path == path if self.path is not None else path.startswith(self.prefix)


def _respond(status, headers, body, content_type):
    response = web.Response(status=status, body=body.encode('utf-8'), headers=headers)
    if 'Content-Type' not in headers and 'content-type' not in {k.lower() for k in headers}:
        response.content_type = content_type
        response.charset = 'utf-8'
    return response


async def _close_unanswered(request):
    request.transport.close()
    raise ConnectionResetError('closed without an answer, as the route asks')


async def _respond_short(request, route):
    body = route.body.encode('utf-8')
    response = web.StreamResponse(status=route.status, headers=route.headers)
    response.content_type = route.content_type
    response.content_length = len(body) + route.short_by
    await response.prepare(request)
    await response.write(body)
    await response.drain()
    request.transport.close()
    return response


def _file_response(status, headers, file):
    # A missing file or a folder answers 404, as an unknown path does.
    if not os.path.isfile(file):
        return _respond(404, {}, _compact({'error': 'no file %s' % file}), 'application/json')
    # A packed file is served as the bytes it is: left to guess, the server would label "x.tar.gz" a tar with
    # "Content-Encoding: gzip", and a client that decodes it would store the unpacked tar instead.
    if not any(name.lower() == 'content-type' for name in headers):
        guessed, encoding = mimetypes.guess_type(file)
        headers = dict(headers)
        headers['Content-Type'] = ('application/gzip' if encoding == 'gzip' else
                                   'application/octet-stream' if encoding or not guessed else guessed)
    return web.FileResponse(file, status=status, headers=headers)


def _dir_response(route, path):
    rest = path[len(route.prefix):]
    if rest.startswith('/') or '\\' in rest or '\0' in rest or '..' in rest.split('/'):
        return _respond(400, {}, _compact({'error': 'bad path %s' % path}), 'application/json')
    return _file_response(route.status, route.headers, os.path.join(route.dir, rest))


async def _etag_as_written(request, response):
    # The file responses name the entity tag "Etag"; clients that read only "ETag" get the usual spelling.
    etag = response.headers.pop('Etag', None) if isinstance(response, web.FileResponse) else None
    if etag is not None:
        response.headers['ETag'] = etag


def _handler_response(result):
    if isinstance(result.get('file'), str) and os.path.isabs(result['file']):
        return _file_response(result.get('status', 200), result.get('headers', {}), result['file'])
    if 'json' in result:
        body, content_type = _compact(result['json']), 'application/json'
    else:
        body, content_type = result.get('body', ''), 'text/plain'
    return _respond(result.get('status', 200), result.get('headers', {}), body, content_type)


def keep_http_record(record, filters):
    return all(filters.get(key) is None or record[key] == filters[key] for key in ('method', 'path'))


class HttpsServices:
    def __init__(self, game, game_records, token, sandbox):
        self.game = game
        self.game_records = game_records
        self.http_records = Recorder(keep_http_record)
        self.token = token
        self.sandbox = sandbox
        self.table = [Route(item, allow_handler=True) for item in http_routes.ROUTES]
        self.added = []

    def make_app(self):
        app = web.Application(client_max_size=16 * 1024 * 1024)
        app.on_response_prepare.append(_etag_as_written)
        app.router.add_route('*', CONTROL_PREFIX + '{command:.*}', self._control)
        app.router.add_route('*', '/{tail:.*}', self._serve)
        return app

    # The operator's services.

    async def _serve(self, request):
        raw = await request.read()
        record = {'method': request.method, 'path': request.path, 'query': request.query_string,
                  'headers': dict(request.headers), 'body': raw.decode('utf-8', 'replace'), 'time': time.time()}
        self.http_records.add(record)
        route = next((r for r in reversed(self.added) if r.matches(request.method, request.path)), None) or \
            next((r for r in self.table if r.matches(request.method, request.path)), None)
        if route is None:
            return _respond(404, {}, _compact({'error': 'no route for %s %s' % (request.method, request.path)}),
                            'application/json')
        if route.delay:
            await asyncio.sleep(route.delay)
        if route.reset:
            return await _close_unanswered(request)
        if route.handler is not None:
            result = route.handler(record, self.sandbox)
            # A handler's answer may ask to come late (at most a minute), as a slow service's does.
            delay_ms = result.get('delayMs', 0)
            if isinstance(delay_ms, (int, float)) and not isinstance(delay_ms, bool) and delay_ms > 0:
                await asyncio.sleep(min(delay_ms, 60000) / 1000.0)
            return _handler_response(result)
        if route.dir is not None:
            return _dir_response(route, request.path)
        if route.file is not None:
            if route.range_status is not None and 'Range' in request.headers:
                return _respond(route.range_status, {}, '', 'text/plain')
            return _file_response(route.status, route.headers, route.file)
        if route.short_by and request.method != 'HEAD':
            return await _respond_short(request, route)
        return _respond(route.status, route.headers, route.body, route.content_type)

    # The control interface.

    async def _control(self, request):
        given = request.headers.get('X-Sandbox-Token', '')
        if not hmac.compare_digest(given.encode(), self.token.encode()):
            return web.json_response({'error': 'missing or wrong X-Sandbox-Token'}, status=403)
        command = (request.method, request.match_info['command'])
        if command[1].startswith('game/tables/'):
            command = (command[0], 'game/tables/{id}')
        handler = {
            ('GET', 'status'): self._status,
            ('POST', 'game/rules'): self._add_rules,
            ('DELETE', 'game/rules'): self._remove_rules,
            ('POST', 'game/push'): self._push,
            ('POST', 'game/flood'): self._flood,
            ('POST', 'game/drop'): self._drop,
            ('POST', 'game/ping'): self._ping,
            ('GET', 'game/requests'): self._game_requests,
            ('POST', 'game/tables'): self._start_table,
            ('GET', 'game/tables/{id}'): self._table_state,
            ('POST', 'game/tables/{id}'): self._continue_table,
            ('DELETE', 'game/tables'): self._stop_tables,
            ('GET', 'game/world'): self._world,
            ('POST', 'game/world/tournaments'): self._seed_tournaments,
            ('DELETE', 'game/requests'): self._clear_game_requests,
            ('POST', 'http/routes'): self._add_routes,
            ('DELETE', 'http/routes'): self._remove_routes,
            ('GET', 'http/requests'): self._http_requests,
            ('DELETE', 'http/requests'): self._clear_http_requests,
            ('POST', 'handhistory/seed'): self._seed_hand_history,
            ('POST', 'leaderboards/seed'): self._seed_leaderboards,
            ('POST', 'casino/seed'): self._seed_casino,
            ('POST', 'realitycheck/seed'): self._seed_reality_check,
        }.get(command)
        if handler is None:
            return web.json_response({'error': 'unknown control command %s %s' % command}, status=404)
        try:
            return web.json_response(await handler(request), dumps=_compact)
        except ScriptError as error:
            return web.json_response({'error': str(error)}, status=400)

    async def _seed_hand_history(self, request):
        try:
            return handhistory_route.seed(await self._json(request))
        except ValueError as error:
            raise ScriptError(str(error))

    async def _seed_leaderboards(self, request):
        try:
            return leaderboard_route.seed(await self._json(request))
        except ValueError as error:
            raise ScriptError(str(error))

    async def _seed_casino(self, request):
        try:
            return casino_route.seed(await self._json(request))
        except ValueError as error:
            raise ScriptError(str(error))

    async def _seed_reality_check(self, request):
        try:
            return realitycheck_route.seed(await self._json(request))
        except ValueError as error:
            raise ScriptError(str(error))

    @staticmethod
    async def _json(request):
        try:
            value = json.loads(await request.text())
        except ValueError as error:
            raise ScriptError('the request body is not JSON: %s' % error)
        if not isinstance(value, dict):
            raise ScriptError('the request body must be a JSON object')
        return value

    @staticmethod
    def _list(value, key):
        items = value.get(key)
        if not isinstance(items, list):
            raise ScriptError('"%s" must be a list' % key)
        return items

    @staticmethod
    def _filters(request):
        filters = dict(request.query)
        if not filters.get('after', '0').isdigit():
            raise ScriptError('after must be a sequence number')
        return filters

    async def _wait(self, request, records):
        filters = self._filters(request)
        try:
            at_least = int(filters.pop('min', 0))
            timeout = min(float(filters.pop('timeoutMs', 0)) / 1000.0, MAX_WAIT_SECONDS)
        except ValueError:
            raise ScriptError('min and timeoutMs must be numbers')
        found = await records.wait(filters, at_least, timeout) if at_least else records.select(filters)
        return {'requests': found}

    async def _status(self, _request):
        return {'component': self.game.connected_event.is_set(), 'gameRequests': len(self.game_records.records),
                'httpRequests': len(self.http_records.records)}

    async def _add_rules(self, request):
        return {'ids': self.game.add_rules(self._list(await self._json(request), 'rules'))}

    async def _remove_rules(self, request):
        return {'removed': self.game.remove_rules(request.query.get('owner'))}

    async def _push(self, request):
        self.game.push(await self._json(request))
        return {'ok': True}

    async def _flood(self, request):
        return {'sent': self.game.flood(await self._json(request))}

    async def _drop(self, request):
        self.game.drop_now(await self._json(request))
        return {'ok': True}

    async def _ping(self, request):
        self.game.ping_now(await self._json(request))
        return {'ok': True}

    async def _game_requests(self, request):
        return await self._wait(request, self.game_records)

    async def _clear_game_requests(self, request):
        return {'removed': self.game_records.clear(self._filters(request))}

    async def _start_table(self, request):
        return {'id': self.game.tables.start(await self._json(request))}

    async def _table_state(self, request):
        sid = request.match_info['command'][len('game/tables/'):]
        return await self.game.tables.state(sid, request.query.get('waitFor', ''), request.query.get('timeoutMs', 0))

    async def _continue_table(self, request):
        sid, _, verb = request.match_info['command'][len('game/tables/'):].partition('/')
        point = (await self._json(request)).get('point')
        if verb != 'continue' or not isinstance(point, str):
            raise ScriptError('continue a scenario with POST .../{id}/continue {"point"}')
        self.game.tables.get(sid).release(point)
        return {'ok': True}

    async def _stop_tables(self, request):
        if not request.query.get('owner'):
            raise ScriptError('stopping table scenarios needs ?owner=')
        return {'stopped': self.game.tables.stop(request.query['owner'])}

    async def _world(self, _request):
        if self.game.world is None:
            raise ScriptError('the sandbox was started without a world')
        return self.game.world.state()

    async def _seed_tournaments(self, request):
        taken = self.game.world.tournaments if self.game.world is not None else {}
        player, tournaments = check_seeded_tournaments(await self._json(request), taken)
        self.game.seeded_tournaments[player] = tournaments
        return {'tournaments': len(tournaments)}

    async def _add_routes(self, request):
        routes = [Route(item, allow_handler=False) for item in self._list(await self._json(request), 'routes')]
        self.added.extend(routes)
        return {'added': len(routes)}

    async def _remove_routes(self, request):
        owner = request.query.get('owner')
        before = len(self.added)
        self.added = [r for r in self.added if owner is not None and r.owner != owner]
        return {'removed': before - len(self.added)}

    async def _http_requests(self, request):
        return await self._wait(request, self.http_records)

    async def _clear_http_requests(self, request):
        return {'removed': self.http_records.clear(self._filters(request))}

