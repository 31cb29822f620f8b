"""The settings service of the sandbox, beside the token service: POST /platform/setsettings keeps the
"settings" object of a JSON body {"playerid", "ketratoken", "settings"} per player id, and POST
/platform/getsettings answers {"status":"ok","settings":{...}} with what was kept for that player ({} at
first). The ketratoken "invalid" answers {"status":"error","errorcode":"INVALID_TOKEN"}; a body without a
"playerid" text a 400 with "BAD_REQUEST". A set body may also hold "answerDelayMs" (0 to 60000): that
player's later get answers come so late (a slow settings service), except those of a body with "noDelay" true
(a test reading what was kept). The store lives as long as the HTTPS services.
"""

import json
import threading

GET_PATH = '/platform/getsettings'
SET_PATH = '/platform/setsettings'

_lock = threading.Lock()
_store = {}
_delays = {}
MAX_DELAY_MS = 60000


def _parse(request):
    try:
        body = json.loads(request['body'])
    except ValueError:
        return None
    if not isinstance(body, dict) or not isinstance(body.get('playerid'), str):
        return None
    return body


def _refused(body):
    if body is None:
        return {'status': 400, 'json': {'status': 'error', 'errorcode': 'BAD_REQUEST'}}
    if body.get('ketratoken') == 'invalid':
        return {'json': {'status': 'error', 'errorcode': 'INVALID_TOKEN'}}
    return None


def get_settings(request, sandbox):
    body = _parse(request)
    refused = _refused(body)
    if refused:
        return refused
    with _lock:
        settings = _store.get(body['playerid'], {})
        delay = 0 if body.get('noDelay') is True else _delays.get(body['playerid'], 0)
    return {'json': {'status': 'ok', 'settings': settings}, 'delayMs': delay}


def set_settings(request, sandbox):
    body = _parse(request)
    refused = _refused(body)
    if refused:
        return refused
    delay = body.get('answerDelayMs')
    bad_delay = delay is not None and (not isinstance(delay, int) or isinstance(delay, bool) or
                                       not 0 <= delay <= MAX_DELAY_MS)
    if not isinstance(body.get('settings'), dict) or bad_delay:
        return {'status': 400, 'json': {'status': 'error', 'errorcode': 'BAD_REQUEST'}}
    with _lock:
        _store[body['playerid']] = body['settings']
        if delay is not None:
            _delays[body['playerid']] = delay
    return {'json': {'status': 'ok'}}


ROUTES = [{'method': 'POST', 'path': GET_PATH, 'handler': get_settings},
          {'method': 'POST', 'path': SET_PATH, 'handler': set_settings}]
