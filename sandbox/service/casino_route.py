"""The casino games service of the sandbox, below the configuration's "pokercapi": POST /poker/token/getcipgamelist
answers a player's casino games {"status": "ok", "games": [...]} and POST /poker/token/getcipgamelauncher the start
of one of them {"status": "ok", "ticket", "url"} for the body's "gameid" (else errorcode "GAME_NOT_FOUND"). Both take
{"playerid", "ketratoken"}: the XMPP user name and password of a sandbox player (another pair gives errorcode
"INVALID_TOKEN", a body that is not such an object a 400 with "BAD_REQUEST"). A player has no casino until the
control call POST /_sandbox/casino/seed {"playerid", "games": [game, ...], "launchers": {gameid: answer fields}}
replaces what the player had: until then the games list answers errorcode "NO_CASINO_GAMES", so that the client
shows no casino. A game without launcher fields starts the sandbox's test game page (sandbox/web/casino-game.html)
with the game's id in its query.
"""

import secrets
import threading
import urllib.parse

from player_body import error, player_body

LIST_PATH = '/poker/token/getcipgamelist'
LAUNCHER_PATH = '/poker/token/getcipgamelauncher'
GAME_PAGE = '/web/casino-game.html'

_lock = threading.Lock()
_players = {}


def seed(body):
    if not isinstance(body, dict) or not isinstance(body.get('playerid'), str):
        raise ValueError('a seed needs a "playerid" text')
    games = body.get('games', [])
    if not isinstance(games, list) or not all(isinstance(g, dict) and isinstance(g.get('gameid'), str) for g in games):
        raise ValueError('"games" must be a list of objects with a "gameid" text')
    launchers = body.get('launchers', {})
    if not isinstance(launchers, dict) or not all(isinstance(v, dict) for v in launchers.values()):
        raise ValueError('"launchers" must map a game id to its answer fields')
    with _lock:
        if 'games' in body:
            _players[body['playerid']] = {'games': list(games), 'launchers': dict(launchers)}
        else:
            _players.pop(body['playerid'], None)
    return {'status': 'ok'}


def _player(request, sandbox):
    """The body and the player's seed (None when unseeded), or an error answer."""
    body, failure = player_body(request, sandbox)
    if failure:
        return None, failure
    with _lock:
        seeded = _players.get(body['playerid'])
    return (body, seeded), None


def get_list(request, sandbox):
    found, failure = _player(request, sandbox)
    if failure:
        return failure
    _, seeded = found
    if seeded is None:
        return error('NO_CASINO_GAMES')
    return {'json': {'status': 'ok', 'games': seeded['games']}}


def get_launcher(request, sandbox):
    found, failure = _player(request, sandbox)
    if failure:
        return failure
    body, seeded = found
    game_id = body.get('gameid')
    if seeded is None or not isinstance(game_id, str) or \
            not any(game['gameid'] == game_id for game in seeded['games']):
        return error('GAME_NOT_FOUND')
    if game_id in seeded['launchers']:
        return {'json': {'status': 'ok', **seeded['launchers'][game_id]}}
    url = sandbox['httpsBase'] + GAME_PAGE + '?' + urllib.parse.urlencode({'gameid': game_id})
    return {'json': {'status': 'ok', 'ticket': secrets.token_hex(8), 'url': url}}


ROUTES = [{'method': 'POST', 'path': LIST_PATH, 'handler': get_list},
          {'method': 'POST', 'path': LAUNCHER_PATH, 'handler': get_launcher}]
