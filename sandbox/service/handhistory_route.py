"""The hand-history service of the sandbox: POST /poker/handhistory/gethands answers a player's hands of one day
(the "stime" of the body) newest first, a page of "pageSize" hands at a time, with "refs" and, while more hands
follow, "nexthid" (the hand id of the next page's first hand; a text when the seed asks for "nexthidAsText"); a
body with "hid" continues from the hand of that id. POST /poker/handhistory/gethanddetails answers the seeded
details of the body's "hid" (a text is the "hh" alone, a map gives every field, "hcards", "instance", "stime"...),
else "HAND_NOT_FOUND". POST /poker/handhistory/gethandreplay answers the seeded replay of the body's "hid" (the
map of the replayer's download, "hhjson" and the rest, with "status" "ok"), else "HAND_NOT_FOUND". The control call
POST /_sandbox/handhistory/seed takes {"playerid", "days": {stime: [hand, ...]}, "refs", "pageSize", "details":
{hid: text}, "replays": {hid: map}, "status", "nexthidAsText"} and replaces what the player had. The requests are recorded like every HTTPS request
(GET /_sandbox/http/requests), so tests read the bodies as sent.
"""

import json
import threading

HANDS_PATH = '/poker/handhistory/gethands'
DETAILS_PATH = '/poker/handhistory/gethanddetails'
REPLAY_PATH = '/poker/handhistory/gethandreplay'

_lock = threading.Lock()
_players = {}


def seed(body):
    if not isinstance(body, dict) or not isinstance(body.get('playerid'), str):
        raise ValueError('a seed needs a "playerid" text')
    days = body.get('days', {})
    if not isinstance(days, dict):
        raise ValueError('"days" must map a day start to its hands')
    replays = body.get('replays', {})
    if not isinstance(replays, dict) or not all(isinstance(v, dict) for v in replays.values()):
        raise ValueError('"replays" must map a hand id to its replay object')
    page_size = body.get('pageSize', 50)
    if not isinstance(page_size, int) or page_size < 1:
        raise ValueError('"pageSize" must be a positive integer')
    entry = {'days': {str(day): list(hands) for day, hands in days.items()}, 'refs': body.get('refs', {}),
             'pageSize': page_size, 'details': {str(k): v for k, v in body.get('details', {}).items()},
             'replays': {str(k): v for k, v in replays.items()},
             'status': body.get('status', 'ok'), 'nexthidAsText': bool(body.get('nexthidAsText', False))}
    with _lock:
        _players[body['playerid']] = entry
    return {'status': 'ok'}


def _parse(request):
    try:
        body = json.loads(request['body'])
    except ValueError:
        return None
    if not isinstance(body, dict) or not isinstance(body.get('playerid'), str):
        return None
    return body


def _player(body):
    with _lock:
        return _players.get(body['playerid'])


def get_hands(request, sandbox):
    body = _parse(request)
    if body is None:
        return {'status': 400, 'json': {'status': 'error', 'errorcode': 'BAD_REQUEST'}}
    player = _player(body) or {'days': {}, 'refs': {}, 'pageSize': 50, 'status': 'ok', 'nexthidAsText': False}
    if player['status'] != 'ok':
        return {'json': {'status': player['status']}}
    hands = sorted(player['days'].get(str(body.get('stime')), []), key=lambda hand: hand[0], reverse=True)
    hid = body.get('hid')
    if isinstance(hid, int):
        hands = [hand for hand in hands if hand[0] <= hid]
    page, rest = hands[:player['pageSize']], hands[player['pageSize']:]
    answer = {'status': 'ok', 'hands': page}
    if page:
        answer['refs'] = player['refs']
    if rest:
        answer['nexthid'] = str(rest[0][0]) if player['nexthidAsText'] else rest[0][0]
    return {'json': answer}


def get_hand_details(request, sandbox):
    body = _parse(request)
    if body is None:
        return {'status': 400, 'json': {'status': 'error', 'errorcode': 'BAD_REQUEST'}}
    player = _player(body) or {'details': {}}
    details = player['details'].get(str(body.get('hid')))
    if details is None:
        return {'json': {'status': 'error', 'errorcode': 'HAND_NOT_FOUND'}}
    if isinstance(details, dict):
        return {'json': dict(details, status='ok')}
    return {'json': {'status': 'ok', 'hh': details}}


def get_hand_replay(request, sandbox):
    body = _parse(request)
    if body is None:
        return {'status': 400, 'json': {'status': 'error', 'errorcode': 'BAD_REQUEST'}}
    player = _player(body) or {'replays': {}}
    replay = player['replays'].get(str(body.get('hid')))
    if replay is None:
        return {'json': {'status': 'error', 'errorcode': 'HAND_NOT_FOUND'}}
    return {'json': dict(replay, status='ok')}


ROUTES = [{'method': 'POST', 'path': HANDS_PATH, 'handler': get_hands},
          {'method': 'POST', 'path': DETAILS_PATH, 'handler': get_hand_details},
          {'method': 'POST', 'path': REPLAY_PATH, 'handler': get_hand_replay}]
