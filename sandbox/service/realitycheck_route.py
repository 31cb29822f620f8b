"""The reality-check service of the sandbox, below the configuration's "pokercapi": POST /poker/token/getrcinfo
answers a player's reality-check figures for {"playerid", "ketratoken"}, the XMPP user name and password of a
sandbox player (another pair gives errorcode "INVALID_TOKEN", a body that is not such an object a 400 with
"BAD_REQUEST"). An unseeded player is answered {"status": "ok", "limits": {}, "rcinfo": {"duration": the seconds
since the player's first reality check}}: no limits set, the time played counted from there. The control call
POST /_sandbox/realitycheck/seed {"playerid", "answer": {...}} makes that object the player's answer, as given
(a "status" other than "ok" makes the client's check fail); a seed without "answer" takes it away again.
"""

import threading
import time

from player_body import player_body

RC_INFO_PATH = '/poker/token/getrcinfo'

_lock = threading.Lock()
_answers = {}
_first_checks = {}


def seed(body):
    if not isinstance(body, dict) or not isinstance(body.get('playerid'), str):
        raise ValueError('a seed needs a "playerid" text')
    if 'answer' in body and not isinstance(body['answer'], dict):
        raise ValueError('"answer" must be an object')
    with _lock:
        if 'answer' in body:
            _answers[body['playerid']] = dict(body['answer'])
        else:
            _answers.pop(body['playerid'], None)
    return {'status': 'ok'}


def get_rc_info(request, sandbox):
    body, failure = player_body(request, sandbox)
    if failure:
        return failure
    with _lock:
        seeded = _answers.get(body['playerid'])
        first = _first_checks.setdefault(body['playerid'], time.time())
    if seeded is not None:
        return {'json': seeded}
    return {'json': {'status': 'ok', 'limits': {}, 'rcinfo': {'duration': int(time.time() - first)}}}


ROUTES = [{'method': 'POST', 'path': RC_INFO_PATH, 'handler': get_rc_info}]
