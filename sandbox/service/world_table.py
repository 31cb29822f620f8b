"""A table of the sandbox's world: a table engine scenario opened by a user's join, with the world's scripted
players seated. Cash tables wait for the hero's buy-in and then deal until the hero leaves (busted players buy
in again); sit-and-goes deal until one player is left, and go on without the hero's stream once the hero is out
or has left. The players act by a simple policy from their cards; every finished hand, buy-in, rebuy and
finishing place is kept in the table's record."""

import asyncio
import itertools
import traceback

import poker_hands
import table_engine
import table_script
from table_hand import CHECK, SITTING_OUT, Hand, Seat

PAIR, TWO_PAIRS = poker_hands.PAIR, poker_hands.TWO_PAIRS


def preflop_strength(hole):
    """2 strong (a pair of nines or better, ace with king or queen), 1 playable (any pair, an ace, two cards of
    ten or better), 0 weak."""
    high, low = sorted((poker_hands.RANKS.index(c[0]) + 2 for c in hole), reverse=True)
    if (high == low and high >= 9) or (high == 14 and low >= 12):
        return 2
    if high == low or high == 14 or low >= 10:
        return 1
    return 0


def strength(hole, board):
    if not board:
        return preflop_strength(hole)
    category = poker_hands.best_hand(hole + board)[0][0]
    return 2 if category >= TWO_PAIRS else 1 if category == PAIR else 0


class WorldHand(Hand):
    """A hand whose scripted players follow the world's policy: strong hands raise (all-in when short), playable
    ones call up to a sixth of the stack (all-in before the flop when short), weak ones check or fold. Seats that
    sit out are neither dealt in nor take blinds."""

    def __init__(self, table, seats, dealer, blinds, hid, plan, away=()):
        self.away = frozenset(away)
        super().__init__(table, seats, dealer, blinds, hid, plan)
        for seat in self.away:
            self.status[seat] = SITTING_OUT

    def _from(self, start):
        return [s for s in super()._from(start) if s not in self.away]

    def policy(self, seat):
        to_call = self.max_mot - self.mot[seat]
        stack, bb = self.balance[seat], self.bb_amount
        board = self.board[:self.board_shown]
        power = strength(self.hole[seat], board)
        short = stack <= 10 * bb
        if power == 2:
            pot = sum(a for a, _, _ in self.pots) + sum(self.mot)
            wanted = ('allin', None) if short else ('raise', self.max_mot + max(pot, 2 * bb))
        elif power == 1 and short and not board:
            wanted = ('allin', None)
        elif power == 1 and to_call <= stack // 6:
            wanted = ('call', None)
        else:
            wanted = ('check', None) if to_call == 0 else ('fold', None)
        verb, add, _ = self.coerce(seat, *wanted)
        return verb, add


class WorldTable(table_engine.Scenario):
    """One world table: the engine's scenario with the world's buy-in, play and record."""

    def __init__(self, engine, sid, owner, script, game, seats_changed):
        self.game = game
        self.seats_changed = seats_changed  # told the game when the hero sits down at a cash table or leaves it
        self.record = {'gameId': game['id'], 'kind': script['kind'], 'buyIns': [], 'rebuys': [], 'hands': [],
                       'places': [], 'winner': None}
        self.silent = False  # the hero is out or has left: nothing more goes to the hero
        self.away = False  # the hero sits out: cash tables deal without it, sit-and-goes fold its hands at once
        self.back = None  # a cash table with too few players without the hero waits for its sitin
        super().__init__(engine, sid, owner, script)

    def snapshot(self):
        return dict(super().snapshot(), world=self.record)

    async def _run(self):
        try:
            await self._open()
            steps = play(self)
            answer = None
            while True:
                try:
                    step = steps.send(answer)
                except StopIteration:
                    break
                answer = await self._do(step)
            self._end('the table has no more hands')
        except asyncio.CancelledError:
            raise
        except Exception as error:  # one table's fault ends that table only
            self.note({'kind': 'error', 'text': '%s: %s' % (type(error).__name__, error),
                       'trace': traceback.format_exc(limit=6)})
            self._end('an error in the engine')

    async def _do(self, step):
        kind = step[0]
        if kind == 'silent':
            self.silent = True
            self.note({'kind': 'heroGone', 'why': step[1]})
            return None
        if kind == 'waitBack':
            self.back = asyncio.get_event_loop().create_future()
            self.note({'kind': 'waiting', 'for': 'sitin'})
            await self.back
            return None
        if (self.silent or self.away) and kind == 'hero':
            self.turn = self.turn_pturn = None  # the turn is answered here; a request for it is refused
            return ('check', 0) if any(o[0] == CHECK for o in step[2]) else ('fold', 0)
        if self.silent and kind in ('send', 'step', 'handEnd', 'pause'):
            if kind == 'send' and step[1] == 'hand' and step[2]['tags'][0] != 'pturn':
                self.last_hand_message = step[2]
            return None
        return await super()._do(step)

    def table_request(self, record, request):
        action = request['action']
        if action in ('buyin', 'onestep') and self.phase != 'ended':
            self.hero_jid = record['from']
            self.take_buy_in(record['body'], request.get('params'))
        elif action == 'leave' and self.script['tournament'] and self.phase != 'ended' and not self.silent:
            # The tournament goes on: the hero's seat checks or folds until it is out.
            self.hero_jid = record['from']
            self.event(['leave'])
            self.silent = True
            self.note({'kind': 'heroGone', 'why': 'the hero left the table'})
            if self.turn is not None and not self.turn['future'].done():
                self.turn['future'].set_result(None)
            if not self.greeted.done():  # left before the table opened: it opens without the hero
                self.greeted.set_result(None)
        elif action in ('sitout', 'sitin') and self.phase != 'ended':
            super().table_request(record, request)
            self.away = action == 'sitout'
            if not self.away and self.back is not None and not self.back.done():
                self.back.set_result(None)
            if self.away and self.turn is not None and not self.turn['future'].done():
                self.turn['future'].set_result(None)
        else:
            super().table_request(record, request)

    def buy_in_range(self):
        return [self.game['minBuyIn'], self.game['maxBuyIn']] if self.script['kind'] == 'cash' else None

    def bought_in(self, amount):
        self.record['buyIns'].append(amount)

    def take_buy_in(self, body, params):
        seated = self.bought.done()
        super().take_buy_in(body, params)
        if not seated and self.bought.done():
            self.seats_changed(self.game)

    def _end(self, why):
        seated = self.phase != 'ended' and self.bought.done()
        super()._end(why)
        if seated:
            self.seats_changed(self.game)

    def resumable(self):
        return super().resumable() and not self.silent


def play(world_table):
    """The table's steps, as table_script.play gives them, plus ('silent', why) once the hero is out."""
    script = world_table.script
    table = dict(script['table'], instance=world_table.instance)
    seats = [Seat(p['name'], p['avatar'], p['stack'], p['hero']) if p else None for p in script['players']]
    starts = [p['stack'] if p else 0 for p in script['players']]
    tournament, record = script['tournament'], world_table.record
    level, in_level, dealer = 0, 0, None
    hid = table['firstHid']
    for number in itertools.count(1):
        if tournament is None:
            yield from _rebuy(table, seats, starts, record, number)
        standing = [i for i, s in enumerate(seats) if s is not None and s.stack > 0]
        if len(standing) < 2:
            yield ('end', 'fewer than two players are left')
            return
        away = [table['heroSeat']] if tournament is None and world_table.away else []
        if len(standing) - len(away) < 2:
            yield ('waitBack',)
            away = [table['heroSeat']] if world_table.away else []
        standing = [i for i in standing if i not in away]
        dealer = next(i for i in itertools.chain(range((dealer if dealer is not None else -1) + 1, len(seats)),
                                                 range(len(seats))) if i in standing)
        blinds = tuple(tournament['levels'][level][:3]) if tournament else tuple(table['blinds']) + (0,)
        plan = {'dealer': None, 'cards': {}, 'board': '', 'lists': None, 'pause': [], 'expectHero': [],
                'seed': script['seed'] * 1000003 + number}
        before = [s.stack if s is not None else 0 for s in seats]
        hand = WorldHand(table, seats, dealer, blinds, hid, plan, away)
        yield ('hand', number, hand)
        yield from hand.play()
        yield ('handEnd',)
        record['hands'].append(_hand_record(number, hand, before, seats))
        hid += 1
        if tournament is None:
            if seats[table['heroSeat']].stack == 0:
                yield ('end', 'the hero has no money left')
                return
        elif (yield from _after_sng_hand(table, seats, tournament, record, before)):
            return
        in_level += 1
        if tournament and in_level >= tournament['levels'][level][3] and level + 1 < len(tournament['levels']):
            level, in_level = level + 1, 0
            yield ('level', level)


def _hand_record(number, hand, before, seats):
    awarded = 0
    for entry in hand.last_message['payLoad']['d'][2]:
        awarded += sum(won for _, won in entry)
    return {'number': number, 'hid': hand.hid, 'names': hand.names(), 'start': before,
            'end': [s.stack if s is not None else 0 for s in seats], 'contributed': sum(hand.contrib),
            'awarded': awarded}


def _rebuy(table, seats, starts, record, number):
    """Cash: a scripted player left with nothing buys in again for the stack it sat down with."""
    rebought = False
    for i, seat in enumerate(seats):
        if seat is not None and not seat.hero and seat.stack == 0:
            seat.stack = starts[i]
            record['rebuys'].append({'beforeHand': number, 'seat': i, 'amount': starts[i]})
            rebought = True
    if rebought:
        yield ('send', 'table', table_script.tupdate(table, seats))


def _after_sng_hand(table, seats, tournament, record, before):
    """Empties the seats left with nothing and gives their places; True once one player is left."""
    busted = sorted((i for i, s in enumerate(seats) if s is not None and s.stack == 0), key=lambda i: -before[i])
    left = [i for i, s in enumerate(seats) if s is not None and s.stack > 0]
    hero_out = None
    for k, i in enumerate(busted):
        place = len(left) + 1 + k
        record['places'].append({'place': place, 'name': seats[i].name, 'hero': seats[i].hero})
        if seats[i].hero:
            hero_out = place
        seats[i] = None
    if busted:
        yield ('send', 'table', table_script.tupdate(table, seats))
    if hero_out is not None:
        yield ('send', 'table', table_script._leave(table['instance'], 'ELIMINATED', [str(hero_out), '-', '-']))
        yield ('silent', 'the hero was eliminated in place %d' % hero_out)
    if len(left) != 1:
        return False
    winner = seats[left[0]]
    prize = tournament['prizes'][0] if tournament['prizes'] else '-'
    record['places'].append({'place': 1, 'name': winner.name, 'hero': winner.hero})
    record['winner'] = winner.name
    if winner.hero:
        yield ('send', 'table', table_script._leave(table['instance'], 'TOURWIN', ['1', prize, '-']))
    yield ('end', 'the sit-and-go has ended: %s won' % winner.name)
    return True
