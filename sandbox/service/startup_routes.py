"""The documents the client's start-up reads, as the operator's services give them by default: the client
configuration (GET /capi/1.0/poker/clientconfig/getconfig with the five parameters apppartner, partnerid,
channel, clientid and experimental, else 400), the system notification status (inactive), the version file
(one "osx" entry at the client's own version, taken from the User-Agent, so nothing is offered), the geo check
(allowed, "se"), the back-office banners (none) and the content-validation manifests (GET /contentval/<name>
from the state's "contentDir" when the sandbox has one, else 404, which the client treats as "no validation"). Tests give other answers by
adding run-time routes, which take precedence.
"""

import os
import re

CONFIG_PATH = '/capi/1.0/poker/clientconfig/getconfig'
BANNERS_PATH = '/promo/banners'
CONFIG_PARAMETERS = ('apppartner', 'partnerid', 'channel', 'clientid', 'experimental')
FR_LINK_PAGES = (('frTimeLimit', 'time-limit'), ('frBetLimit', 'bet-limit'), ('frLossLimit', 'loss-limit'),
                 ('frResponsibleGaming', 'responsible-gaming'), ('frInterdiction', 'interdiction'),
                 ('frComplianceBar', 'compliance'))


def _query(request):
    pairs = {}
    for piece in (request.get('query') or '').split('&'):
        name, _, value = piece.partition('=')
        if name and name not in pairs:
            pairs[name] = value
    return pairs


def get_config(request, sandbox):
    query = _query(request)
    missing = [name for name in CONFIG_PARAMETERS if not query.get(name)]
    if missing:
        return {'status': 400, 'json': {'error': 'missing parameters: ' + ', '.join(missing)}}
    base = sandbox['httpsBase']
    config = {
        'emapi': base + '/emapi/status',
        'versionfile2': base + '/update/versionfile2.json',
        'geoip': base + '/geoip',
        'contentval': base + '/contentval',
        'mobileauth': base + '/operator/mobileauth',
        'getclientticket': base + '/operator/getclientticket',
        'gettoken': base + '/platform/gettoken',
        'pokercapi': base,
        'linksconfig': base + '/links',
        'getBalancePollingTimeInterval': 0,
        'countryblocks': {'osx': ['KP']},
        'licenseOpenSSL': {'url': 'https://www.openssl.org/source/license.html', 'external': True},
        'showLobbyNewFeatureInfoBalloon': True}
    # The bet buttons the tables' action panels and the settings' betting page start from: per game kind and
    # betting structure, pre-flop multiples of the big blind and post-flop pot fractions (-1 min, -2 pot, -3 all-in).
    config['betButtonsDefaultSetup'] = {
        'cgNL': [[2, 2.5, 3, 4], [0.33, 0.5, 0.75, -2]], 'cgPL': [[2, 2.5, 3, -1], [0.33, 0.5, 0.75, -2]],
        'tourNL': [[2, 2.5, 3, -3], [0.33, 0.5, 0.75, -3]], 'tourPL': [[2, 2.5, 3, -1], [0.33, 0.5, 0.75, -2]]}
    # The operator's French responsible-gaming pages, opened in the system browser by the French limits popups'
    # buttons and link areas and by the French compliance bar (their link ids).
    for link_id, page in FR_LINK_PAGES:
        config[link_id] = {'url': base + '/web/fr/' + page, 'external': True}
    # The lobby's back-office banners: GET /promo/banners answers none until a test routes its own list there.
    config['bannerserver'] = base + BANNERS_PATH
    # With remote assets to serve, the client's file cache fetches them from GET /cdn/.
    if sandbox.get('cdnDir'):
        config['cdnassets'] = base + '/cdn/'
    return {'json': config}


def get_version_file(request, sandbox):
    agent = ''
    for name, value in (request.get('headers') or {}).items():
        if name.lower() == 'user-agent':
            agent = value
    match = re.search(r'_([0-9]+(?:\.[0-9]+)*)(?:\b|$)', agent)
    version = match.group(1) if match else '0.0.0'
    return {'json': {'versions': [{'os': 'osx', 'version': version, 'mandatory': False,
                                   'url': '', 'md5': '', 'download': ''}]}}


def get_content_manifest(request, sandbox):
    folder = sandbox.get('contentDir')
    name = request['path'][len('/contentval/'):]
    if not folder or not re.fullmatch(r'[A-Za-z0-9._-]{1,128}', name) or name.startswith('.'):
        return {'status': 404, 'json': {'error': 'no content manifest'}}
    path = os.path.join(folder, name)
    if not os.path.isfile(path):
        return {'status': 404, 'json': {'error': 'no content manifest'}}
    return {'file': os.path.abspath(path)}


def get_cdn_file(request, sandbox):
    folder = sandbox.get('cdnDir')
    rest = request['path'][len('/cdn/'):]
    if rest.startswith('/') or '\\' in rest or '\0' in rest or '..' in rest.split('/'):
        return {'status': 400, 'json': {'error': 'bad path'}}
    path = os.path.join(folder, rest) if folder else ''
    if not folder or not os.path.isfile(path):
        return {'status': 404, 'json': {'error': 'no such file'}}
    return {'file': os.path.abspath(path)}


ROUTES = [
    {'path': CONFIG_PATH, 'handler': get_config},
    {'path': '/emapi/status', 'json': {'active': False}},
    {'path': '/update/versionfile2.json', 'handler': get_version_file},
    {'path': '/geoip', 'json': {'status': 'ok', 'geoiploc': 'se'}},
    {'prefix': '/contentval/', 'handler': get_content_manifest},
    {'prefix': '/cdn/', 'handler': get_cdn_file},
    {'path': BANNERS_PATH, 'json': {'banners': []}},
]
