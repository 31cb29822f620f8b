"""The token service of the sandbox: POST /platform/gettoken exchanges a login ticket for a token built from the
running sandbox, so a client can log in end to end (ticket over HTTPS, then XMPP with the token).

Tickets: "T<n>" is player n; "badpw" gives a token whose password is wrong; anything else is refused with
errorcode "INVALID_TICKET"; a body that is not a JSON object with a "ticket" text is refused with "BAD_REQUEST".
"R<n>" is player n logging in for the first time: without "registerdata" the answer asks for the registration
("REGISTRATION_NEEDED" with the avatars on offer and the registration ticket "RG<n>"); with it (on "R<n>" or
"RG<n>") the aliases "taken", "bad!" and "slow" are refused ("ALIAS_RESERVED" with suggestions, "INVALID_ALIAS",
"REGISTRATION_TIMEOUT") and any other gives player n's token.
"T<n>-<CC>" (CC two upper-case letters) is player n whose token names the jurisdiction CC ("NL", "FR", ...).
"O<n>" is player n in the newer loyalty programme with bonuses on, whose client asks for the player's opt-ins.
"M<n>" is player n whose token names the team collector's mission (TEAM_COLLECTOR_MISSION) in "specialmissions".
"J<n>" is player n while the multiplier format's launch promotion and its boost run (from 2023 to 2100).
"B<n>" is player n while the multiplier format's boost runs alone in its theme "gold" at every multiplier game.

POST /poker/token/getnlbonusinfo answers a player's bonus information for {"playerid", "ketratoken"}: the XMPP
user name and password of a sandbox player give {"status": "ok", "bonusoptout": false, "newbonusblock": false};
another pair gives errorcode "INVALID_TOKEN", a body that is not such a JSON object "BAD_REQUEST" (400).
"""

import json
import re
import secrets
import time

TOKEN_PATH = '/platform/gettoken'
HEARTBEAT_SECONDS = 600


def _error(code, status=200, details=None):
    answer = {'status': 'error', 'errorcode': code}
    if details is not None:
        answer['details'] = details
    return {'status': status, 'json': answer}


AVAILABLE_AVATARS = [501, 502, 503]
REFUSED_ALIASES = {
    'taken': ('ALIAS_RESERVED', {'aliassuggestions': ['taken1', 'taken_2', 'taken77']}),
    'bad!': ('INVALID_ALIAS', None),
    'slow': ('REGISTRATION_TIMEOUT', None),
}


def _registration(number, user, body, sandbox):
    data = body.get('registerdata')
    if not isinstance(data, dict):
        return _error('REGISTRATION_NEEDED', details={'availableavatars': AVAILABLE_AVATARS, 'aliassuggestions': [],
                                                      'registerticket': 'RG%d' % number})
    alias = data.get('alias')
    if not isinstance(alias, str) or not alias:
        return _error('INVALID_ALIAS')
    if alias in REFUSED_ALIASES:
        code, details = REFUSED_ALIASES[alias]
        return _error(code, details=details)
    return {'json': {'status': 'ok', 'tokendata': _token(user, user['password'], sandbox)}}


def _token(user, password, sandbox):
    domains = sandbox['domains']
    jids = dict(sandbox['jids'])
    return {
        'xmpp': {'username': user['username'], 'password': password,
                 'domain': domains['master'], 'server': sandbox['host'], 'port': sandbox['xmppPort'],
                 'connection': 'tls', 'ping': True,
                 'mdomain': domains['monitor'], 'mserver': sandbox['host'], 'mport': sandbox['xmppPort'],
                 'mconnection': 'tls'},
        'sessionid': int(time.time()),
        # The previous session began a day before this one.
        'lastlogin': int(time.time()) - 86400,
        **jids,
        'tourctrljids': [jids['tourctrljid']] if 'tourctrljid' in jids else [],
        'cgctrljids': [jids['cgctrljid']] if 'cgctrljid' in jids else [],
        'heartbeat': HEARTBEAT_SECONDS,
        'milestones': {'counter': jids.get('mscounterjid', ''), 'factor': jids.get('msfactorjid', '')},
        'monitor': {'domain': domains['monitor'], 'jid': jids.get('monitorjid', '')},
        'services': {'https': sandbox['httpsBase']},
    }


def get_token(request, sandbox):
    try:
        body = json.loads(request['body'])
    except ValueError:
        return _error('BAD_REQUEST', 400)
    if not isinstance(body, dict) or not isinstance(body.get('ticket'), str):
        return _error('BAD_REQUEST', 400)
    ticket = body['ticket']
    users = sandbox['users']
    if ticket == 'badpw':
        return {'json': {'status': 'ok', 'tokendata': _token(users[0], 'wrong-password', sandbox)}}
    match = re.fullmatch(r'(T|L|O|P|C|M|J|B|V|W|R|RG)([1-9][0-9]{0,5})(?:-([A-Z]{2}))?', ticket)
    if not match or int(match.group(2)) > len(users):
        return _error('INVALID_TICKET')
    number = int(match.group(2))
    if match.group(3) and match.group(1) != 'T':
        return _error('INVALID_TICKET')
    user = users[number - 1]
    if match.group(1) in ('R', 'RG'):
        return _registration(number, user, body, sandbox)
    token = _token(user, user['password'], sandbox)
    # L<n>: player n in the newer loyalty programme, whose client asks the achievements service for its level.
    if match.group(1) == 'L':
        token['loyalty'] = 'newloyalty'
    # O<n>: the same with bonuses on ("bonusoptout" false): the client's promotions service takes opt-in statuses.
    if match.group(1) == 'O':
        token['loyalty'] = 'newloyalty'
        token['bonusoptout'] = False
    # P<n>: player n while the high hand and prize drop promotions run (from 2023 to 2100), high hands first.
    if match.group(1) == 'P':
        token['promoeligibility'] = {promo: dict(PROMOTION_PERIOD) for promo in ('besthand', 'prizedrop')}
        token['promopriority'] = {'besthand': 1, 'prizedrop': 2}
    # J<n>: player n while the multiplier launch promotion and its boost run, the launch promotion first, its banner
    # enabled in the lobby's carousel.
    if match.group(1) == 'J':
        token['promoeligibility'] = {promo: dict(PROMOTION_PERIOD) for promo in ('zentrixpromo', 'zentboost')}
        token['promopriority'] = {'zentrixpromo': 1, 'zentboost': 2}
        token['zentrixPromoBanner'] = True
    if match.group(1) == 'B':
        _themed_boost(token)
    # V<n>: player n while the virtual tournament series (its tournaments tagged "series"), the high-roller nights
    # and the phased tournament (tagged "phased") run, in that order (a virtual promotion's priority is its rules').
    if match.group(1) == 'V':
        token['promoeligibility'] = {'_virtualSeriesMTT': dict(PROMOTION_PERIOD, tags=['series'], priority=1),
                                     '_virtualHighrollerNights': dict(PROMOTION_PERIOD, priority=2),
                                     '_virtualPhasedMTT': dict(PROMOTION_PERIOD, tags=['phased'], priority=3)}
    # W<n>: player n while the winter series runs alone (its tournaments tagged "winter").
    if match.group(1) == 'W':
        token['promoeligibility'] = {'_virtualWinterSeries': dict(PROMOTION_PERIOD, tags=['winter'])}
    # C<n>: player n while the high hand and prize drop promotions run as for P<n>, at every cash game too (so that
    # a cash table lists them).
    if match.group(1) == 'C':
        token['promoeligibility'] = {promo: dict(PROMOTION_PERIOD, cg={'all': True})
                                     for promo in ('besthand', 'prizedrop')}
        token['promopriority'] = {'besthand': 1, 'prizedrop': 2}
    # M<n>: player n whose team collector follows the mission TEAM_COLLECTOR_MISSION (its phases come with the
    # missions the achievements service sends).
    if match.group(1) == 'M':
        token['specialmissions'] = {'teamcollector': [TEAM_COLLECTOR_MISSION]}
    # T<n>-<CC>: player n under the rules of that jurisdiction.
    if match.group(3):
        token['jurisdiction'] = match.group(3)
    return {'json': {'status': 'ok', 'tokendata': token}}


PROMOTION_PERIOD = {'start': 1700000000, 'stop': 4102444800}
BOOST_THEME = 'gold'


def _themed_boost(token):
    """B<n>: the boost alone, in its theme (whose pictures the client fetches from its CDN), covering every
    multiplier game."""
    token['promoeligibility'] = {'zentboost': dict(PROMOTION_PERIOD, themeid=BOOST_THEME, jpsng={'all': True})}
    token['promopriority'] = {'zentboost': 1}
TEAM_COLLECTOR_MISSION = 9001

BONUS_INFO_PATH = '/poker/token/getnlbonusinfo'


def get_bonus_info(request, sandbox):
    try:
        body = json.loads(request['body'])
    except ValueError:
        return _error('BAD_REQUEST', 400)
    if not isinstance(body, dict) or not all(isinstance(body.get(key), str) and body[key]
                                             for key in ('playerid', 'ketratoken')):
        return _error('BAD_REQUEST', 400)
    for user in sandbox['users']:
        if user['username'] == body['playerid'] and secrets.compare_digest(user['password'], body['ketratoken']):
            return {'json': {'status': 'ok', 'bonusoptout': False, 'newbonusblock': False}}
    return _error('INVALID_TOKEN')


ROUTES = [{'method': 'POST', 'path': TOKEN_PATH, 'handler': get_token},
          {'method': 'POST', 'path': BONUS_INFO_PATH, 'handler': get_bonus_info}]
