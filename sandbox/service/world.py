"""The sandbox's world: cash tables, sit-and-go queues and tournaments described by one file (sandbox/world/),
served to every user of the game service. The lobby's lists are answered from the file; a user's join of one of
its games opens a table (world_table.py) that the table engine then serves like its scripted scenarios. The same
file and the same hero actions give the same deals and the same play."""

import asyncio
import json
import logging
import time

import table_script
import world_table
from script_checks import ScriptError, _text

log = logging.getLogger('world')

MAX_TABLES_PER_GAME = 99
_PACING = (('stepMs', 600), ('handEndMs', 2500), ('heroTimeoutMs', 30000), ('fillStepMs', 1000))


def _int(value, what, low=0, high=table_script.INT64_MAX):
    return table_script._int(value, what, low, high)


def _list(value, what):
    return table_script._list(value, what)


def _obj(value, what):
    return table_script._obj(value, what)


def _cash(item, index):
    where = 'cashGames[%d]' % index
    g = _obj(item, where)
    blinds = _list(g.get('blinds'), where + '.blinds')
    if len(blinds) != 2:
        raise ScriptError('%s.blinds must be [small blind, big blind]' % where)
    sb, bb = (_int(b, where + '.blinds', 1) for b in blinds)
    if sb > bb:
        raise ScriptError('%s.blinds: the small blind is above the big blind' % where)
    seats = _int(g.get('seats'), where + '.seats', 2, table_script.MAX_SEATS)
    out = {'id': _int(g.get('id'), where + '.id', 1, 1 << 31), 'name': _text(g.get('name'), where + '.name'),
           'blinds': [sb, bb], 'seats': seats,
           'variant': _text(g.get('variant', 'trad'), where + '.variant'),
           'flags': _int(g.get('flags', 0), where + '.flags', 0, 0xFFFF),
           'minBuyIn': _int(g.get('minBuyIn', 20 * bb), where + '.minBuyIn', 1),
           'maxBuyIn': _int(g.get('maxBuyIn', 100 * bb), where + '.maxBuyIn', 1), 'players': [None] * seats}
    if out['minBuyIn'] > out['maxBuyIn']:
        raise ScriptError('%s: minBuyIn is above maxBuyIn' % where)
    for player in _list(g.get('players'), where + '.players'):
        p = _obj(player, where + '.players[]')
        seat = _int(p.get('seat'), where + '.players[].seat', 0, seats - 1)
        if out['players'][seat] is not None:
            raise ScriptError('%s: seat %d is given twice' % (where, seat))
        out['players'][seat] = {'name': _name(p.get('name'), where), 'avatar': _int(p.get('avatar', 0), 'avatar'),
                                'stack': _int(p.get('stack'), where + '.players[].stack', 1), 'hero': False}
    taken = sum(p is not None for p in out['players'])
    if not 1 <= taken < seats:
        raise ScriptError('%s needs at least one scripted player and a free seat for the hero' % where)
    return out


def _name(value, where):
    name = _text(value, where + ' player name')
    if not name or '|' in name:
        raise ScriptError('%s: a player name is a text without "|"' % where)
    return name


def _sng(item, index, where=None):
    where = where or 'sitAndGos[%d]' % index
    g = _obj(item, where)
    seats = _int(g.get('seats'), where + '.seats', 2, table_script.MAX_SEATS)
    try:
        tournament = table_script._tournament(dict(g, seats=seats))
    except ScriptError as error:
        raise ScriptError('%s: %s' % (where, error))
    names = [_name(n, where) for n in _list(g.get('players'), where + '.players')]
    if len(names) != seats - 1 or len(set(names)) != len(names):
        raise ScriptError('%s.players must name %d distinct scripted players (the seats but the hero\'s)'
                          % (where, seats - 1))
    tags = [_text(tag, where + '.tags') for tag in _list(g.get('tags', []), where + '.tags')]
    return dict(tournament, name=_text(g.get('name'), where + '.name'), players=names,
                waiting=_int(g.get('waiting', 0), where + '.waiting', 0, seats - 1), tags=tags)


def _jackpot_sng(item, index):
    """A multiplier sit-and-go queue, listed only: its id, name, buy-in, seats and tags."""
    where = 'jackpotSitAndGos[%d]' % index
    g = _obj(item, where)
    tags = [_text(tag, where + '.tags') for tag in _list(g.get('tags', []), where + '.tags')]
    return {'id': _int(g.get('id'), where + '.id', 1, 1 << 31), 'name': _text(g.get('name'), where + '.name'),
            'buyIn': _int(g.get('buyIn'), where + '.buyIn', 1), 'seats': _int(g.get('seats', 3), where + '.seats', 2,
                                                                              table_script.MAX_SEATS),
            'tags': tags}


def _tournament(item, index):
    """A tournament is one table of its seats (the registered hero and the scripted players), as a sit-and-go."""
    where = 'tournaments[%d]' % index
    t = _obj(item, where)
    return dict(_sng(dict(t, waiting=0), index, where),
                startsInSec=_int(t.get('startsInSec'), where + '.startsInSec', 0, 7 * 86400),
                templateId=_int(t.get('templateId', 0), where + '.templateId', 0, 1 << 31),
                durationEstimateSec=_int(t.get('durationEstimateSec', 0), where + '.durationEstimateSec', 0, 86400))


def check(description):
    """The world in its checked form; raises ScriptError with the first error."""
    w = _obj(description, 'the world')
    pacing = _obj(w.get('pacing', {}), 'pacing')
    out = {'seed': _int(w.get('seed', 0), 'seed', 0, 1 << 31),
           'pacing': {key: _int(pacing.get(key, default), 'pacing.' + key, 0, 86400000) for key, default in _PACING},
           'cashGames': [_cash(g, i) for i, g in enumerate(_list(w.get('cashGames', []), 'cashGames'))],
           'sitAndGos': [_sng(g, i) for i, g in enumerate(_list(w.get('sitAndGos', []), 'sitAndGos'))],
           'tournaments': [_tournament(t, i) for i, t in enumerate(_list(w.get('tournaments', []), 'tournaments'))],
           'jackpotSitAndGos': [_jackpot_sng(g, i)
                                for i, g in enumerate(_list(w.get('jackpotSitAndGos', []), 'jackpotSitAndGos'))]}
    ids = [g['id'] for key in ('cashGames', 'sitAndGos', 'tournaments', 'jackpotSitAndGos') for g in out[key]]
    doubled = sorted({i for i in ids if ids.count(i) > 1})
    if doubled:
        raise ScriptError('game id %d is given twice' % doubled[0])
    return out


def load(path):
    """The checked world of a file; raises ScriptError naming the file."""
    try:
        with open(path, encoding='utf-8') as src:
            description = json.load(src)
    except (OSError, ValueError) as error:
        raise ScriptError('cannot read the world %s: %s' % (path, error))
    try:
        return check(description)
    except ScriptError as error:
        raise ScriptError('the world %s: %s' % (path, error))


# The most tournaments one player's login lists carry besides the world's own.
MAX_SEEDED_TOURNAMENTS = 50


def check_seeded_tournaments(item, taken_ids):
    """{"player": bare JID, "tournaments": [rules, ...]} checked: (player, the rules objects). Each is the rules of a
    "trnupdate" with a whole-number "trid" that is not in taken_ids (the world's own tournaments)."""
    if not isinstance(item, dict):
        raise ScriptError('the seed must be an object')
    player = _text(item.get('player'), 'player')
    if '/' in player or '@' not in player:
        raise ScriptError('player must be a bare JID')
    tournaments = item.get('tournaments')
    if not isinstance(tournaments, list) or len(tournaments) > MAX_SEEDED_TOURNAMENTS:
        raise ScriptError('tournaments must be a list of at most %d rules objects' % MAX_SEEDED_TOURNAMENTS)
    for index, rules in enumerate(tournaments):
        trid = rules.get('trid') if isinstance(rules, dict) else None
        if not isinstance(trid, int) or isinstance(trid, bool) or not 0 < trid < (1 << 31):
            raise ScriptError('tournaments[%d] must be an object with a whole-number "trid"' % index)
        if trid in taken_ids:
            raise ScriptError('tournaments[%d]: the world has a tournament %d' % (index, trid))
    return player, [dict(rules) for rules in tournaments]


def send_seeded_tournaments(service, record):
    """The tournaments seeded for the sender of a "getcashgames" (record), each as a "trnupdate" from tourctrl."""
    sender = 'tourctrl@' + service.domain
    for rules in service.seeded_tournaments.get(record['from'].split('/', 1)[0], []):
        body = {'tags': ['trnupdate', 'rules'], 'payLoad': {'trid': rules['trid'], 'rules': rules}}
        service.send_body(record['from'], sender, json.dumps(body, separators=(',', ':')))


class World:
    """Serves one checked world: the lobby's lists to anyone, and a table for each join of one of its games."""

    OWNER = 'world'

    def __init__(self, service, world, started=None):
        self.service, self.world = service, world
        self.started = int(time.time() if started is None else started)
        self.tables = []
        self.opened = {}
        self.cash = {g['id']: g for g in world['cashGames']}
        self.sngs = {g['id']: g for g in world['sitAndGos']}
        self.tournaments = {t['id']: t for t in world['tournaments']}
        self.registered = {t['id']: {} for t in world['tournaments']}  # hero -> (full JID, instance)
        self.running = set()
        self.lobby = set()  # the full JIDs that asked for the cash games: their player counts are kept current
        loop = asyncio.get_event_loop()
        for t in world['tournaments']:
            loop.call_at(loop.time() + max(0, self.started + t['startsInSec'] - time.time()), self._start, t)

    def state(self):
        return {'seed': self.world['seed'], 'started': self.started, 'tables': [
            {'id': t.id, 'kind': t.script['kind'], 'gameId': t.game['id'], 'tableId': t.table['tableId'],
             'hero': t.hero, 'instance': t.instance, 'phase': t.phase} for t in self.tables]}

    # Stanzas.

    def offer(self, record):
        """True when the world took the stanza: a lobby list or a join of one of its games."""
        try:
            request = json.loads(record['body']) if record['body'] else None
        except ValueError:
            return False
        if not isinstance(request, dict) or not isinstance(request.get('action'), str):
            return False
        to, domain = record['to'].split('/', 1)[0], self.service.domain
        if not to.endswith('@' + domain):
            return False
        service = to[:-len(domain) - 1]
        action, params = request['action'], request.get('params')
        answer = {('status', 'getcashgames'): self._cash_games, ('status', 'getsngs'): self._sngs,
                  ('status', 'getjpsngs'): self._jackpot_sngs, ('tourctrl', 'refreshSNGQueues'): self._sng_queues,
                  ('cgctrl', 'refreshQueues'): self._cash_queues}.get((service, action))
        if answer is not None:
            answer(record)
            return True
        if service == 'cgctrl' and action == 'jointables':
            return self._join(record, action, params, 'games', self.cash)
        if service == 'tourctrl' and action == 'joinSNGQueues':
            return self._join(record, action, params, 'sngids', self.sngs)
        if service == 'tourctrl' and action in ('addPlayer', 'removePlayer') and isinstance(params, dict) and \
                params.get('trid') in self.tournaments:
            (self._register if action == 'addPlayer' else self._unregister)(record, params)
            return True
        return False

    def _send(self, record, service, body):
        sender = '%s@%s' % (service, self.service.domain)
        self.service.send_body(record['from'], sender, json.dumps(body, separators=(',', ':')))

    def _cash_games(self, record):
        rows = [[g['id'], g['name'], g['variant'], 'HoldEm', 'NL', g['blinds'][0], g['blinds'][1], g['minBuyIn'],
                 g['maxBuyIn'], g['seats'], '', g['flags']] for g in self.world['cashGames']]
        self._send(record, 'status', {'tags': ['getcashgames', 'ok'], 'payLoad': {'cashgames': rows}})
        # The list sets every count back to nothing: the counts follow it, and each change of them later.
        self.lobby.add(record['from'])
        self._send(record, 'cashmon', self._pools(self.world['cashGames']))
        # The login's first list: the tournaments go with it.
        for t in self.world['tournaments']:
            self._send(record, 'tourctrl', {'tags': ['trnupdate', 'rules'], 'payLoad': {
                'trid': t['id'], 'rules': self._tournament_rules(t)}})
        send_seeded_tournaments(self.service, record)

    def _tournament_rules(self, t):
        """What the schedule shows of a tournament: its start, buy-in and stack, the players registered (the
        scripted ones and the heroes) with the prize pool they make, the places paid, its tags and template, the
        estimate of its length, the blinds of its first level and, once it runs, the players left."""
        start = self.started + t['startsInSec']
        running = t['id'] in self.running
        rules = {'trid': t['id'], 'tname': t['name'], 'buyIn': t['buyIn'], 'stack': t['startStack'],
                 'seats': t['seats'], 'time': start, 'registrationOpens': self.started, 'registrationCloses': start,
                 'unregistrationCloses': start, 'entryAllowed': not running,
                 'tournamentType': 'MTT', 'tournamentStatus': 'RUNNING' if running else 'NOT_STARTED',
                 'game': 'HoldEm', 'type': 'NL', 'running': running, 'placesPaid': len(t['prizes']),
                 'tournamentTags': list(t['tags']), 'sb': t['levels'][0][0], 'bb': t['levels'][0][1],
                 'ante': t['levels'][0][2]}
        rules.update(self._tournament_counts(t))
        if t['templateId']:
            rules['templateId'] = t['templateId']
        if t['durationEstimateSec']:
            rules['durationEstimateSeconds'] = t['durationEstimateSec']
        return rules

    def _tournament_counts(self, t):
        count = len(t['players']) + len(self.registered[t['id']])
        counts = {'count': count, 'prizePool': count * t['buyIn']}
        if t['id'] in self.running:
            counts['playersleft'] = count
        return counts

    def _tournament_changed(self, t, what):
        """Everyone who has the lobby's lists is told the tournament's new counts (and, at its start, its state)."""
        body = json.dumps({'tags': ['trnupdate', 'rules'], 'payLoad': {'trid': t['id'], 'rules': dict(
            what, trid=t['id'])}}, separators=(',', ':'))
        sender = 'tourctrl@%s' % self.service.domain
        for jid in sorted(self.lobby):
            self.service.send_body(jid, sender, body)

    def seated(self, game):
        """The players seated at the cash game: its scripted players and each hero who bought in at one of its
        running tables."""
        heroes = sum(1 for t in self.tables if t.game is game and t.phase != 'ended' and t.bought.done())
        return sum(p is not None for p in game['players']) + heroes

    def _pools(self, games):
        return {'tags': ['cgupdate', 'pools'], 'payLoad': [[g['id'], self.seated(g), 0, 0, 0] for g in games]}

    def seats_changed(self, game):
        """A hero sat down at one of the game's tables or left it: everyone who has the list is told the count."""
        body = json.dumps(self._pools([game]), separators=(',', ':'))
        sender = 'cashmon@%s' % self.service.domain
        for jid in sorted(self.lobby):
            self.service.send_body(jid, sender, body)

    def _sng_rules(self, g):
        return {'type': 'SNG', 'game': 'HoldEm', 'buyIn': g['buyIn'], 'minimumPlayers': g['seats'],
                'stack': g['startStack'], 'tname': g['name'], 'tournamentType': 'sng',
                'tournamentTags': list(g['tags']), 'ctrljid': 'tourctrl@' + self.service.domain}

    def _sngs(self, record):
        games = [{'sngId': g['id'], 'playing': 0, 'queued': g['waiting'], 'rules': self._sng_rules(g)}
                 for g in self.world['sitAndGos']]
        self._send(record, 'status', {'tags': ['getsngs', 'ok'], 'payLoad': {'games': games}})

    def _jackpot_sngs(self, record):
        games = [{'sngId': g['id'], 'playing': 0, 'queued': 0, 'rules': {
            'type': 'JPSNG', 'tournamentType': 'JPSNG', 'game': 'HoldEm', 'buyIn': g['buyIn'],
            'minimumPlayers': g['seats'], 'tname': g['name'], 'tournamentTags': list(g['tags']), 'maxMultiplier': 0,
            'ctrljid': 'tourctrl@' + self.service.domain}} for g in self.world['jackpotSitAndGos']]
        self._send(record, 'status', {'tags': ['getjpsngs', 'ok'], 'payLoad': {'games': games}})

    def _sng_queues(self, record):
        for g in self.world['sitAndGos']:
            self._send(record, 'tourctrl', {'tags': ['sngupdate', 'players'],
                                            'payLoad': {'sngid': g['id'], 'queued': g['waiting']}})
        # The queues this connection waits in, so that a login during a queue's fill keeps its table.
        waiting = [t for t in self.tables if t.script['kind'] == 'sng' and t.phase == 'queued' and t.instance and
                   t.hero_jid == record['from']]
        for t in waiting:
            self._send(record, 'tourctrl', {'tags': ['notify', 'sngqueue'], 'payLoad': {
                'instance': t.instance, 'queues': [[t.game['id'], 0, 0, table_script.TABLE_TYPES['sng']]]}})
        if not waiting:
            self._send(record, 'tourctrl', {'tags': ['notify', 'sngqueue'], 'payLoad': {'instance': '', 'queues': []}})

    def _cash_queues(self, record):
        self._send(record, 'cgctrl', {'tags': ['notify', 'queue'], 'payLoad': {'instance': '', 'games': []}})

    # Tournaments.

    def _register(self, record, params):
        trid, hero = params['trid'], record['from'].split('/', 1)[0]
        instance = params.get('instance') if isinstance(params.get('instance'), str) else 'tt%d' % trid
        why = 'REGISTRATION_CLOSED' if trid in self.running else \
            'ALREADY_REGISTERED' if hero in self.registered[trid] else None
        if why:
            self._send(record, 'tourctrl', {'tags': ['addPlayer', 'error'], 'payLoad': {'trid': trid,
                                                                                         'errorcode': why}})
            return
        self.registered[trid][hero] = (record['from'], instance)
        self._send(record, 'tourctrl', {'tags': ['addPlayer', 'ok'], 'payLoad': {'trid': trid, 'instance': instance}})
        self._tournament_changed(self.tournaments[trid], self._tournament_counts(self.tournaments[trid]))

    def _unregister(self, record, params):
        trid, hero = params['trid'], record['from'].split('/', 1)[0]
        if trid in self.running or self.registered[trid].pop(hero, None) is None:
            self._send(record, 'tourctrl', {'tags': ['removePlayer', 'error'], 'payLoad': {
                'trid': trid, 'errorcode': 'REGISTRATION_CLOSED' if trid in self.running else 'NOT_REGISTERED'}})
            return
        self._send(record, 'tourctrl', {'tags': ['removePlayer', 'ok'], 'payLoad': {'trid': trid}})
        self._tournament_changed(self.tournaments[trid], self._tournament_counts(self.tournaments[trid]))

    def _start(self, t):
        """At its start time each registered hero gets a table of the tournament with the scripted players."""
        self.running.add(t['id'])
        log.info('tournament %d starts with %d registered', t['id'], len(self.registered[t['id']]))
        self._tournament_changed(t, dict(self._tournament_counts(t), tournamentStatus='RUNNING', running=True,
                                         entryAllowed=False))
        for number, (hero, (jid, instance)) in enumerate(sorted(self.registered[t['id']].items()), 1):
            if number > MAX_TABLES_PER_GAME:
                break
            table = self._open(t, number, hero)
            table.take_join('addPlayer', {'trid': t['id'], 'instance': instance}, jid)

    # Joins.

    def _join(self, record, action, params, key, games):
        ids = params.get(key) if isinstance(params, dict) else None
        # One table per game of the request: the request's instance names one table.
        wanted = list(dict.fromkeys(i for i in ids if isinstance(i, int) and not isinstance(i, bool) and i in games)) \
            if isinstance(ids, list) else []
        if not wanted:
            return False
        hero = record['from'].split('/', 1)[0]
        for game_id in wanted:
            number = self._number(game_id)
            if number is None:
                log.warning('game %d has %d running tables; join of %s refused', game_id, MAX_TABLES_PER_GAME, hero)
                continue
            table = self._open(games[game_id], number, hero)
            table.take_join(action, dict(params, **{key: [game_id]}), record['from'])
        return True

    def _number(self, game_id):
        """The game's next free table number (1 to 99, round and round), or None while all run. A number is
        taken again once its table has ended, and the ended table is forgotten."""
        last = self.opened.get(game_id, 0)
        for step in range(MAX_TABLES_PER_GAME):
            number = (last + step) % MAX_TABLES_PER_GAME + 1
            holders = [t for t in self.tables if t.table['tableId'] == game_id * 100 + number]
            if all(t.phase == 'ended' for t in holders):
                for t in holders:
                    self.tables.remove(t)
                    self.service.tables.scenarios.pop(t.id, None)
                self.opened[game_id] = number
                return number
        return None

    def _open(self, game, number, hero):
        engine = self.service.tables
        engine._next_id += 1
        sid = str(engine._next_id)
        script = self._script(game, number, hero)
        table = world_table.WorldTable(engine, sid, self.OWNER, script, game, self.seats_changed)
        engine.scenarios[sid] = table
        self.tables.append(table)
        log.info('world table %s (%s %d) opened for %s', sid, script['kind'], game['id'], hero)
        return table

    def _script(self, game, number, hero):
        """The engine's form of a script for a new table of the game, hero seated."""
        cash = game in self.world['cashGames']
        kind = 'cash' if cash else 'mtt' if game['id'] in self.tournaments else 'sng'
        table_id = game['id'] * 100 + number
        pacing = self.world['pacing']
        if cash:
            players = [dict(p) if p else None for p in game['players']]
            hero_seat = players.index(None)
            tournament, join = None, {'cashGameId': game['id'], 'autoSeat': False}
        else:
            hero_seat = game['waiting'] % game['seats']
            names = iter(game['players'])
            players = [None if seat == hero_seat else {'name': next(names), 'avatar': 1 + seat, 'hero': False,
                                                       'stack': game['startStack']} for seat in range(game['seats'])]
            tournament = {k: game[k] for k in ('id', 'name', 'buyIn', 'seats', 'startStack', 'prizes', 'levels')}
            fill = list(range(game['waiting'] + 1, game['seats'] + 1))
            join = {'sngId': game['id'], 'queueFill': fill, 'fillStepMs': pacing['fillStepMs']} if kind == 'sng' \
                else {}
        players[hero_seat] = {'name': hero.split('@', 1)[0], 'avatar': 0, 'hero': True,
                              'stack': 0 if cash else game['startStack']}
        table = {'tableId': table_id, 'jid': 'w%d@%s/1' % (table_id, self.service.domain),
                 'handJid': 'wh{hid}@%s/%d' % (self.service.domain, table_id), 'firstHid': table_id * 100000 + 1,
                 'heroSeat': hero_seat, 'actSec': 15, 'background': 0, 'gameType': 0, 'variant': 0,
                 'seats': game['seats'], 'name': game['name'], 'tableType': table_script.TABLE_TYPES[kind]}
        if cash:
            table['blinds'] = list(game['blinds'])
        return {'hero': hero, 'kind': kind, 'instance': None,
                'seed': self.world['seed'] * 1000 + table_id, 'join': join, 'tournament': tournament,
                'table': table, 'players': players, 'hands': [], 'afterScript': 'policy:checkfold',
                'pacing': {k: pacing[k] for k in ('stepMs', 'handEndMs', 'heroTimeoutMs')}}
