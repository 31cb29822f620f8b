"""The table engine's scripts: the whole script is checked before anything starts (schema, bounds, and a dry run
of its hands with the hero acting as "expectHero" says), and a scenario is played as a generator of steps, shared
by the live engine and the dry run. A bad script raises ScriptError with the first error found."""

import itertools
import re

import poker_hands
import table_tournament
from script_checks import ScriptError, _text
from table_hand import STREETS, VERBS, Hand, Seat

INT64_MAX = (1 << 63) - 1
MAX_SEATS = 10
TABLE_TYPES = {'cash': 0, 'mtt': 1, 'sng': 2, 'zentrix': 3}
# The kinds whose hero joins a sit-and-go queue ("joinSNGQueues"); "zentrix" is the multiplier format.
QUEUED_KINDS = ('sng', 'zentrix')
AFTER_SCRIPT = ('end', 'repeat', 'policy:checkfold')
_BARE_JID = re.compile(r'^[^@/\s]+@[^@/\s]+$')


def _int(value, what, low=0, high=INT64_MAX):
    if not isinstance(value, int) or isinstance(value, bool) or not low <= value <= high:
        raise ScriptError('%s must be a whole number from %d to %d' % (what, low, high))
    return value


def _obj(value, what):
    if not isinstance(value, dict):
        raise ScriptError('%s must be an object' % what)
    return value


def _list(value, what):
    if not isinstance(value, list):
        raise ScriptError('%s must be a list' % what)
    return value


def _entry(text, seats, where):
    """'3:raise:6000' -> (3, 'raise', 6000); 'seat:hero' -> (seat, 'hero', None)."""
    parts = _text(text, where).split(':')
    if len(parts) not in (2, 3) or not parts[0].isdigit():
        raise ScriptError('%s: "%s" is not "seat:verb[:amount]"' % (where, text))
    seat, verb = int(parts[0]), parts[1]
    if seat >= seats:
        raise ScriptError('%s: seat %d is outside the table' % (where, seat))
    if verb not in VERBS + ('hero',):
        raise ScriptError('%s: unknown verb "%s"' % (where, verb))
    amount = None
    if len(parts) == 3:
        if verb not in ('bet', 'raise') or not parts[2].isdigit() or int(parts[2]) > INT64_MAX:
            raise ScriptError('%s: "%s" has an amount that is not a bet or raise total in int64' % (where, text))
        amount = int(parts[2])
    return seat, verb, amount


def _expect(text, where):
    parts = _text(text, where).split(':')
    if parts[0] not in ('fold', 'check', 'call', 'bet', 'raise', 'allin') or len(parts) > 2:
        raise ScriptError('%s: unknown hero action "%s"' % (where, text))
    amount = None
    if len(parts) == 2:
        if not parts[1].isdigit() or int(parts[1]) > INT64_MAX:
            raise ScriptError('%s: "%s" has an amount outside int64' % (where, text))
        amount = int(parts[1])
    return parts[0], amount


def _table(item, kind):
    t = _obj(item, 'table')
    out = {'tableId': _int(t.get('tableId'), 'table.tableId', 1),
           'jid': _text(t.get('jid'), 'table.jid'),
           'handJid': _text(t.get('handJid'), 'table.handJid'),
           'firstHid': _int(t.get('firstHid'), 'table.firstHid', 1, INT64_MAX // 2),
           'heroSeat': _int(t.get('heroSeat'), 'table.heroSeat', 0, MAX_SEATS - 1),
           'actSec': _int(t.get('actSec', 15), 'table.actSec', 1, 86400),
           'timeBank': _int(t.get('timeBank', 0), 'table.timeBank', 0, 3600),
           'background': _int(t.get('background', 0), 'table.background', 0, 1 << 31),
           'gameType': _int(t.get('gameType', 0), 'table.gameType', 0, 0),
           'variant': _int(t.get('variant', 0), 'table.variant', 0, 1 << 31),
           'seats': _int(t.get('seats', 0), 'table.seats', 0, 1 << 31),
           'name': _text(t.get('name', 'Sandbox table'), 'table.name'),
           'tableType': TABLE_TYPES[kind]}
    if out['handJid'].count('{hid}') != 1 or '@' not in out['handJid']:
        raise ScriptError('table.handJid must hold "{hid}" once, as in "h{hid}@game.localhost/1001"')
    if kind == 'cash':
        blinds = _list(t.get('blinds'), 'table.blinds (cash: [small blind, big blind])')
        if len(blinds) != 2:
            raise ScriptError('table.blinds must be [small blind, big blind]')
        out['blinds'] = [_int(b, 'table.blinds', 1) for b in blinds]
        # The lobby flags of the cash game's record (element 11 of getcashgames): 4 makes it a levelled game.
        out['lobbyFlags'] = _int(t.get('lobbyFlags', 0), 'table.lobbyFlags', 0, (1 << 31) - 1)
    return out


def _tournament(item):
    t = _obj(item, 'tournament')
    levels = _list(t.get('levels'), 'tournament.levels')
    if not levels:
        raise ScriptError('tournament.levels must not be empty')
    out = {'id': _int(t.get('id'), 'tournament.id', 1), 'name': _text(t.get('name', ''), 'tournament.name'),
           'buyIn': _int(t.get('buyIn', 0), 'tournament.buyIn'), 'seats': _int(t.get('seats', 0), 'tournament.seats'),
           'startStack': _int(t.get('startStack'), 'tournament.startStack', 1),
           'prizes': [_text(p, 'tournament.prizes') for p in _list(t.get('prizes', []), 'tournament.prizes')],
           'levels': []}
    for level in levels:
        if not isinstance(level, list) or len(level) != 4:
            raise ScriptError('a tournament level is [small blind, big blind, ante, hands]')
        out['levels'].append([_int(level[0], 'a level\'s small blind', 1), _int(level[1], 'a level\'s big blind', 1),
                              _int(level[2], 'a level\'s ante'), _int(level[3], 'a level\'s hands', 1)])
    return out


def _players(items, seats, hero_seat, hero, start_stack):
    players = [None] * seats
    for item in _list(items, 'players'):
        p = _obj(item, 'a player')
        seat = _int(p.get('seat'), 'a player\'s seat', 0, seats - 1)
        if players[seat] is not None:
            raise ScriptError('seat %d is given twice' % seat)
        is_hero = p.get('hero', False) is True
        if is_hero != (seat == hero_seat):
            raise ScriptError('the hero must sit on table.heroSeat %d, and only there' % hero_seat)
        name = hero.split('@', 1)[0] if is_hero and 'name' not in p else _text(p.get('name'), 'a player\'s name')
        if '|' in name:
            raise ScriptError('a player\'s name cannot hold "|"')
        stack = _int(p.get('stack', start_stack), 'a player\'s stack', 1) if start_stack or 'stack' in p else None
        if stack is None:
            raise ScriptError('a cash player needs a "stack"')
        players[seat] = {'name': name, 'avatar': _int(p.get('avatar', 0), 'avatar', 0, 1 << 31), 'stack': stack,
                         'hero': is_hero, 'hud': _hud(p.get('hud', {}))}
    if players[hero_seat] is None:
        raise ScriptError('no player sits on the hero seat %d' % hero_seat)
    if sum(p is not None for p in players) < 2:
        raise ScriptError('a table needs at least two players')
    return players


def _hud(item):
    """A player's HUD figures: "vpip", "pfr" and "3bet" in percent, each optional."""
    h = _obj(item, 'a player\'s hud')
    out = {}
    for key in ('vpip', 'pfr', '3bet'):
        if key in h:
            value = h[key]
            if isinstance(value, bool) or not isinstance(value, (int, float)) or not 0 <= value <= 100:
                raise ScriptError('a player\'s hud.%s must be a number from 0 to 100' % key)
            out[key] = value
    return out


def _flag(value, what):
    if not isinstance(value, bool):
        raise ScriptError('%s must be true or false' % what)
    return value


def _hand(item, index, seats, hero_seat):
    h = _obj(item, 'hands[%d]' % index)
    where = 'hands[%d]' % index
    out = {'dealer': None if h.get('dealer') is None else _int(h['dealer'], where + '.dealer', 0, seats - 1),
           'deck': None if h.get('deck') is None else _int(h['deck'], where + '.deck'),
           'board': _text(h.get('board', ''), where + '.board'), 'cards': {},
           'pause': [_text(p, where + '.pause') for p in _list(h.get('pause', []), where + '.pause')],
           'rabbitHunt': _flag(h.get('rabbitHunt', False), where + '.rabbitHunt'),
           'flopSituation': _int(h.get('flopSituation', -1), where + '.flopSituation', -1, 99),
           'expectHero': [_expect(e, where + '.expectHero') for e in _list(h.get('expectHero', []),
                                                                            where + '.expectHero')]}
    board = poker_hands.split_cards(out['board'])
    if board is None or len(board) > 5:
        raise ScriptError('%s.board must be up to five distinct cards' % where)
    used = set(board)
    for seat, cards in _obj(h.get('cards', {}), where + '.cards').items():
        if not seat.isdigit() or int(seat) >= seats:
            raise ScriptError('%s.cards: "%s" is not a seat of the table' % (where, seat))
        split = poker_hands.split_cards(cards)
        if split is None or len(split) != 2 or used & set(split):
            raise ScriptError('%s.cards: seat %s needs two cards no other seat or the board holds' % (where, seat))
        used |= set(split)
        out['cards'][seat] = cards
    out['tour'] = table_tournament.parse(h.get('tour', []), where)
    out['lists'] = []
    for street in STREETS:
        entries = [_entry(e, seats, '%s.%s' % (where, street)) for e in _list(h.get(street, []), where + '.' + street)]
        for seat, verb, _ in entries:
            if (verb == 'hero') != (seat == hero_seat):
                raise ScriptError('%s.%s: the hero seat %d acts as "hero", and only it' % (where, street, hero_seat))
        out['lists'].append(entries)
    return out


def validate(script):
    """The script checked whole and in the engine's form; raises ScriptError with the first error."""
    s = _obj(script, 'script')
    hero = _text(s.get('hero'), 'hero')
    if not _BARE_JID.match(hero):
        raise ScriptError('hero must be a bare JID such as player1@localhost')
    kind = s.get('kind')
    if kind not in TABLE_TYPES:
        raise ScriptError('kind must be "sng", "zentrix", "cash" or "mtt"')
    instance = s.get('instance')
    if instance is not None:
        _text(instance, 'instance')
    out = {'hero': hero, 'kind': kind, 'instance': instance, 'seed': _int(s.get('seed', 0), 'seed'),
           'afterScript': s.get('afterScript', 'end')}
    if out['afterScript'] not in AFTER_SCRIPT:
        raise ScriptError('afterScript must be "end", "repeat" or "policy:checkfold"')
    out['table'] = _table(s.get('table'), kind)
    out['tournament'] = _tournament(s.get('tournament')) if kind != 'cash' else None
    out['join'] = _join(s.get('join', {}), kind, out['tournament'])
    if out['join'].get('seatedBefore') and instance is None:
        raise ScriptError('a table the hero sat at before (join.seatedBefore) needs its instance')
    out['lottery'] = _lottery(s.get('lottery')) if kind == 'zentrix' else None
    players = _list(s.get('players'), 'players')
    seats = out['table']['seats'] or (out['tournament']['seats'] if out['tournament'] else 0)
    if not seats and players:
        seats = max(_int(_obj(p, 'a player').get('seat'), 'a player\'s seat', 0, 1 << 31) for p in players) + 1
    if not 2 <= seats <= MAX_SEATS:
        raise ScriptError('a table has 2 to %d seats, not %d' % (MAX_SEATS, seats))
    out['table']['seats'] = seats
    if out['table']['heroSeat'] >= seats:
        raise ScriptError('table.heroSeat lies outside the table')
    start = out['tournament']['startStack'] if out['tournament'] else None
    out['players'] = _players(players, seats, out['table']['heroSeat'], hero, start)
    out['pacing'] = _pacing(s.get('pacing', {}))
    hands = _list(s.get('hands', []), 'hands')
    if not hands and out['afterScript'] != 'policy:checkfold':
        raise ScriptError('a script without hands needs afterScript "policy:checkfold"')
    out['hands'] = [_hand(h, i, seats, out['table']['heroSeat']) for i, h in enumerate(hands)]
    dry_run(out)
    return out


def _whole_id(value):
    return isinstance(value, int) and not isinstance(value, bool) and 0 < value < (1 << 63)


def _lottery(item):
    """The multiplier draw a "zentrix" scenario's "hello"/"init" carries: the server's "lotteryDetails" (with its
    "totalPrizes"), whether the draw runs ("lotteryactive", true unless given) and the answer to the hero's
    "jpsngextra" ("extraAnswer", a whole message with "tags" and "payLoad"; none: the request is only recorded) and
    the boost granted while the boost promotion runs ("zentboost" {"animationtime", "prizeid"}; none: no boost)."""
    lottery = _obj(item, 'lottery (a "zentrix" scenario needs one)')
    details = _obj(lottery.get('lotteryDetails'), 'lottery.lotteryDetails')
    _obj(details.get('totalPrizes'), 'lottery.lotteryDetails.totalPrizes')
    active = lottery.get('lotteryactive', True)
    if not isinstance(active, bool):
        raise ScriptError('lottery.lotteryactive must be true or false')
    out = {'lotteryDetails': details, 'lotteryactive': active}
    # As the server does, the first hand may wait for the draw: "dealAfterIntro" holds it for the details'
    # "totalIntroTime" (in ms) after the hero's "hello".
    deal_after = lottery.get('dealAfterIntro', False)
    if not isinstance(deal_after, bool):
        raise ScriptError('lottery.dealAfterIntro must be true or false')
    intro = details.get('totalIntroTime', 0)
    whole = isinstance(intro, int) and not isinstance(intro, bool)
    out['introWaitMs'] = intro if deal_after and whole and 0 < intro <= 60000 else 0
    if 'extraAnswer' in lottery:
        answer = _obj(lottery['extraAnswer'], 'lottery.extraAnswer')
        tags = _list(answer.get('tags'), 'lottery.extraAnswer.tags')
        if not tags or not all(isinstance(t, str) for t in tags) or not isinstance(answer.get('payLoad', {}), dict):
            raise ScriptError('lottery.extraAnswer is a message: "tags" (texts) and a "payLoad" object')
        out['extraAnswer'] = answer
    # The boost the server grants the table's players while its boost promotion runs: the view's length and the
    # won prize, both whole numbers.
    if 'zentboost' in lottery:
        boost = _obj(lottery['zentboost'], 'lottery.zentboost')
        out['zentboost'] = {'animationtime': _int(boost.get('animationtime'), 'lottery.zentboost.animationtime', 0,
                                                  600000),
                            'prizeid': _int(boost.get('prizeid'), 'lottery.zentboost.prizeid', 0, 2**31 - 1)}
    return out


def _join(item, kind, tournament):
    j = _obj(item, 'join')
    if kind == 'cash':
        out = {'cashGameId': _int(j.get('cashGameId'), 'join.cashGameId', 1), 'autoSeat': j.get('autoSeat') is True}
        if 'buyIn' in j:
            limits = [_int(n, 'join.buyIn', 1) for n in _list(j['buyIn'], 'join.buyIn')]
            if len(limits) != 2 or limits[0] > limits[1]:
                raise ScriptError('join.buyIn must be [least, most] of a buy-in')
            out['buyIn'] = limits
        if 'tickets' in j:
            # The cash tickets the one-step buy-in offers, as the server lists them: objects with a "ticketid".
            tickets = _list(j['tickets'], 'join.tickets')
            if 'buyIn' not in out or not all(isinstance(t, dict) and _whole_id(t.get('ticketid')) for t in tickets):
                raise ScriptError('join.tickets lists objects with a whole "ticketid" and needs join.buyIn')
            out['tickets'] = tickets
        if out['autoSeat'] == ('buyIn' in out):
            raise ScriptError('a cash scenario seats its hero by a buy-in (join.buyIn) or without one '
                              '(join.autoSeat true), one of the two')
        if not isinstance(j.get('seatedBefore', False), bool) or (j.get('seatedBefore') and not out['autoSeat']):
            raise ScriptError('join.seatedBefore must be true or false, and true only with join.autoSeat')
        out['seatedBefore'] = j.get('seatedBefore', False)
        return out
    if kind == 'mtt':
        if not isinstance(j.get('openNotice', False), bool):
            raise ScriptError('join.openNotice must be true or false')
        return {'openNotice': j.get('openNotice', False)}
    fill = [_int(n, 'join.queueFill', 0, 1 << 31) for n in _list(j.get('queueFill', []), 'join.queueFill')]
    if not isinstance(j.get('queueNotify', False), bool):
        raise ScriptError('join.queueNotify must be true or false')
    return {'sngId': _int(j.get('sngId', tournament['id']), 'join.sngId', 1), 'queueFill': fill,
            'fillStepMs': _int(j.get('fillStepMs', 0), 'join.fillStepMs', 0, 600000),
            'queueNotify': j.get('queueNotify', False)}


def _pacing(item):
    p = _obj(item, 'pacing')
    out = {key: _int(p.get(key, default), 'pacing.' + key, 0, 86400000)
           for key, default in (('stepMs', 150), ('handEndMs', 1500), ('heroTimeoutMs', 120000))}
    if p.get('onTimeout', 'fold') != 'fold':
        raise ScriptError('pacing.onTimeout must be "fold"')
    return out


# Playing a scenario.

def _plans(script, scripted_only):
    base = script['seed']
    number = 0
    hands = script['hands']
    rounds = itertools.count() if script['afterScript'] == 'repeat' and not scripted_only and hands else [0]
    for _ in rounds:
        for plan in hands:
            number += 1
            yield number, dict(plan, seed=plan['deck'] if plan['deck'] is not None else base * 1000003 + number)
    if script['afterScript'] == 'policy:checkfold' and not scripted_only:
        for number in itertools.count(number + 1):
            yield number, {'dealer': None, 'cards': {}, 'board': '', 'lists': None, 'pause': [], 'expectHero': [],
                           'rabbitHunt': False,
                           'seed': base * 1000003 + number}


def tupdate(table, seats):
    d = ['|'.join(s.name if s else '' for s in seats), [s.avatar if s else 0 for s in seats],
         [1 if s else 0 for s in seats], [s.stack if s else 0 for s in seats], 0]
    instance = table['instance']
    return {'tags': ['tupdate'], 'payLoad': {'instance': instance, 'p': [instance, table['heroSeat'], 0], 'd': d}}


def _leave(instance, code, phs):
    return {'tags': ['leave'], 'payLoad': {'instance': instance, 'errorcode': code, 'phs': phs}}


def play(script, instance, scripted_only=False):
    """The scenario's steps after the hero joined: ('hand', number, hand), ('send', 'hand', 'table' or 'notify', body),
    ('step',), ('handEnd',), ('pause', name), ('hero', seat, options) -> (verb, cost) or None for the time-out,
    ('log', entry), ('mismatch', ...), ('leftover', ...), ('level', index) and ('end', why)."""
    table = dict(script['table'], instance=instance)
    seats = [Seat(p['name'], p['avatar'], p['stack'], p['hero']) if p else None for p in script['players']]
    tournament = script['tournament']
    level, in_level, dealer = 0, 0, None
    hid = table['firstHid']
    for number, plan in _plans(script, scripted_only):
        if sum(1 for s in seats if s is not None and s.stack > 0) < 2:
            yield ('end', 'fewer than two players are left')
            return
        if plan['dealer'] is not None and seats[plan['dealer']] is not None:
            dealer = plan['dealer']
        else:
            dealer = next(i for i in itertools.chain(range((dealer if dealer is not None else -1) + 1, len(seats)),
                                                     range(len(seats))) if seats[i] is not None)
        if tournament:
            blinds = tuple(tournament['levels'][level][:3])
        else:
            blinds = tuple(table['blinds']) + (0,)
        hand = Hand(table, seats, dealer, blinds, hid, plan)
        yield ('hand', number, hand)
        yield from table_tournament.steps(plan, 'start', instance)
        yield from hand.play()
        yield from table_tournament.steps(plan, 'end', instance)
        yield ('pause', 'end')
        yield ('handEnd',)
        hid += 1
        ended = yield from _after_hand(table, seats, tournament, hand)
        if ended:
            return
        in_level += 1
        if tournament and in_level >= tournament['levels'][level][3] and level + 1 < len(tournament['levels']):
            level, in_level = level + 1, 0
            yield ('level', level)
    yield ('end', 'the script has no more hands')


def _after_hand(table, seats, tournament, hand):
    hero_seat = table['heroSeat']
    busted = [i for i, s in enumerate(seats) if s is not None and s.stack == 0 and i != hero_seat]
    standing = sum(1 for s in seats if s is not None and s.stack > 0)
    for i in busted:
        seats[i] = None
    if busted:
        yield ('send', 'table', tupdate(table, seats))
        yield ('pause', 'elimination')
    if seats[hero_seat].stack == 0:
        if tournament is None:
            yield ('end', 'the hero has no money left')
            return True
        place = standing + 1
        yield ('send', 'table', _leave(table['instance'], 'ELIMINATED', [str(place), '-', '-']))
        yield ('pause', 'tourend')
        yield ('end', 'the hero was eliminated in place %d' % place)
        return True
    if tournament is not None and standing == 1:
        prize = tournament['prizes'][0] if tournament['prizes'] else '-'
        yield ('send', 'table', _leave(table['instance'], 'TOURWIN', ['1', prize, '-']))
        yield ('pause', 'tourend')
        yield ('end', 'the hero won the tournament')
        return True
    return False


def hero_choice(hand, seat, options, wanted):
    """The request (verb, cost) that carries out an "expectHero" entry, or None when it is not legal."""
    by_code = {o[0]: o for o in options}
    if wanted is None:
        return ('check', 0) if 1 in by_code else ('fold', 0)
    verb, total = wanted
    if verb in ('fold', 'check'):
        return (verb, 0) if verb == 'fold' or 1 in by_code else None
    if verb == 'call':
        return ('call', by_code[2][1]) if 2 in by_code else None
    if 3 not in by_code:
        return None
    cost = by_code[3][2] if verb == 'allin' else (total or 0) - hand.mot[seat]
    return ('bet', cost) if by_code[3][1] <= cost <= by_code[3][2] else None


def dry_run(script):
    """Plays the scripted hands with the hero acting as "expectHero" says; raises ScriptError where they do not
    fit: a listed action for a seat that is not to act, an action left over, or an expected action not legal."""
    steps = play(script, script['instance'] or 'dryrun', scripted_only=True)
    answer, hand, expected = None, None, []
    try:
        while True:
            step = steps.send(answer)
            answer = None
            if step[0] == 'hand':
                hand, expected = step[2], list(step[2].plan['expectHero'])
            elif step[0] == 'mismatch':
                raise ScriptError('hand %d, %s: seat %d is to act, but the script lists %s' % (
                    hand.hid, step[2], step[1], _shown(step[3])))
            elif step[0] == 'leftover':
                raise ScriptError('hand %d, %s: the script lists %s for a seat that is not to act' % (
                    hand.hid, step[1], _shown(step[2])))
            elif step[0] == 'hero':
                wanted = expected.pop(0) if expected else None
                answer = hero_choice(hand, step[1], step[2], wanted)
                if answer is None:
                    raise ScriptError('hand %d: the hero\'s expected action %s is not possible' % (hand.hid, wanted))
            elif step[0] == 'end':
                return
    except StopIteration:
        return


def _shown(entry):
    return 'nothing' if entry is None else '"%s"' % ':'.join(str(x) for x in entry if x is not None)
