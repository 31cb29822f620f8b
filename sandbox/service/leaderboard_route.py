"""The leaderboard service of the sandbox, below the configuration's "pokercapi": POST /poker/leaderboard/myleaderboards
answers a player's leaderboards {"status": "ok", "leaderboards": [...], "nextupdate"} and POST /poker/leaderboard/get
one of them {"status": "ok", "leaderboard": {"id", "updated", "unit", "players"}, "points", "position"} for the
body's "leaderboardid" (else errorcode "LEADERBOARD_NOT_FOUND"). Both take {"playerid", "ketratoken"}: the XMPP user
name and password of a sandbox player (another pair gives errorcode "INVALID_TOKEN", a body that is not such an
object a 400 with "BAD_REQUEST"). A player has no leaderboards until the control call POST /_sandbox/leaderboards/seed
{"playerid", "leaderboards": [entry, ...], "details": {id: answer fields}, "nextupdate"} replaces what the player had;
"nextupdate" (default an hour from the seed) is when the client asks again.
"""

import threading
import time

from player_body import error, player_body

LIST_PATH = '/poker/leaderboard/myleaderboards'
DETAILS_PATH = '/poker/leaderboard/get'

_lock = threading.Lock()
_players = {}


def seed(body):
    if not isinstance(body, dict) or not isinstance(body.get('playerid'), str):
        raise ValueError('a seed needs a "playerid" text')
    boards = body.get('leaderboards', [])
    if not isinstance(boards, list) or not all(isinstance(b, dict) and isinstance(b.get('id'), str) for b in boards):
        raise ValueError('"leaderboards" must be a list of objects with an "id" text')
    details = body.get('details', {})
    if not isinstance(details, dict) or not all(isinstance(v, dict) for v in details.values()):
        raise ValueError('"details" must map a leaderboard id to its answer fields')
    next_update = body.get('nextupdate', int(time.time()) + 3600)
    if not isinstance(next_update, int) or isinstance(next_update, bool):
        raise ValueError('"nextupdate" must be an integer')
    with _lock:
        _players[body['playerid']] = {'leaderboards': list(boards), 'details': dict(details),
                                      'nextupdate': next_update}
    return {'status': 'ok'}


def _player(request, sandbox):
    """The body and the player's seed, or an error answer."""
    body, failure = player_body(request, sandbox)
    if failure:
        return None, failure
    with _lock:
        seeded = _players.get(body['playerid'], {'leaderboards': [], 'details': {}, 'nextupdate': 0})
    return (body, seeded), None


def get_list(request, sandbox):
    found, failure = _player(request, sandbox)
    if failure:
        return failure
    _, seeded = found
    answer = {'status': 'ok', 'leaderboards': seeded['leaderboards']}
    if seeded['nextupdate']:
        answer['nextupdate'] = seeded['nextupdate']
    return {'json': answer}


def get_details(request, sandbox):
    found, failure = _player(request, sandbox)
    if failure:
        return failure
    body, seeded = found
    board_id = body.get('leaderboardid')
    if not isinstance(board_id, str) or board_id not in seeded['details']:
        return error('LEADERBOARD_NOT_FOUND')
    return {'json': {'status': 'ok', **seeded['details'][board_id]}}


ROUTES = [{'method': 'POST', 'path': LIST_PATH, 'handler': get_list},
          {'method': 'POST', 'path': DETAILS_PATH, 'handler': get_details}]
