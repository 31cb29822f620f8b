"""One no-limit hold'em hand as the table engine plays it, without any input or output: a generator that yields
what to do (send a message, wait a step, offer a pause point, ask the hero) and receives the hero's choices, so
the same code runs a scenario live and checks a script in a dry run. Amounts are integers in hundredths."""

import random

import poker_hands

STREETS = ('pre', 'flop', 'turn', 'river')
STREET_KINDS = (None, 'flop', 'turn', 'river')
FOLD, CHECK, CALL, BET, ALLIN = 0, 1, 2, 3, 4
EMPTY, IN_PLAY, ALL_IN, FOLDED, SITTING_OUT = 0, 1, 2, 3, 4
VERBS = ('fold', 'check', 'call', 'bet', 'raise', 'allin')


def next_seat(seats, start, wanted):
    """The first seat after start (clockwise) for which wanted(seat) holds, or None."""
    count = len(seats)
    for step in range(1, count + 1):
        seat = (start + step) % count
        if wanted(seat):
            return seat
    return None


def side_pots(contrib, live):
    """Pots from what each seat put in: [(amount, shares by seat, eligible seats)], main pot first."""
    remaining = list(contrib)
    pots = []
    while any(r > 0 for r in remaining):
        caps = [remaining[s] for s in live if remaining[s] > 0]
        level = min(caps) if caps else max(remaining)
        shares = [min(r, level) for r in remaining]
        remaining = [r - x for r, x in zip(remaining, shares)]
        eligible = frozenset(s for s in live if shares[s] == level) if caps else None
        if pots and (eligible is None or pots[-1][2] == eligible):
            amount, old, kept = pots[-1]
            pots[-1] = (amount + sum(shares), [a + b for a, b in zip(old, shares)], kept)
        else:
            pots.append((sum(shares), shares, eligible or frozenset(live)))
    return pots


class Seat:
    def __init__(self, name, avatar, stack, hero=False):
        self.name, self.avatar, self.stack, self.hero = name, avatar, stack, hero


class Hand:
    """Plays one hand over the seats (None for an empty seat); stacks are written back into them."""

    def __init__(self, table, seats, dealer, blinds, hid, plan):
        self.t = table  # tableId, heroSeat, actSec, background, gameType, variant, tableType, instance
        self.seats = seats
        self.dealer = dealer
        self.sb_amount, self.bb_amount, self.ante = blinds
        self.hid = hid
        self.plan = plan  # {"cards", "deck", "board", "lists" (None: by policy), "seed"}
        n = len(seats)
        self.status = [IN_PLAY if s is not None and s.stack > 0 else EMPTY for s in seats]
        self.balance = [s.stack if s is not None else 0 for s in seats]
        self.mot = [0] * n
        self.contrib = [0] * n
        self.acted = [False] * n
        self.street = 0
        self.aid = 0
        self.pots = []
        self.shown = ''
        self.board_shown = 0
        self.max_mot = 0
        self.last_raise = self.bb_amount
        self.hole, self.board = self._deal()
        self.last_message = None

    # Dealing.

    def _deal(self):
        fixed = {int(seat): poker_hands.split_cards(text) for seat, text in self.plan.get('cards', {}).items()}
        board = poker_hands.split_cards(self.plan.get('board') or '') or []
        taken = {c for cards in fixed.values() for c in cards} | set(board)
        deck = [c for c in poker_hands.DECK if c not in taken]
        random.Random(self.plan['seed']).shuffle(deck)
        hole = {}
        for seat in self._from(self.dealer):
            hole[seat] = fixed.get(seat) or [deck.pop(), deck.pop()]
        while len(board) < 5:
            board.append(deck.pop())
        return hole, board

    def _from(self, start):
        """Seats in the hand in clockwise order, beginning after start."""
        n = len(self.seats)
        return [(start + i) % n for i in range(1, n + 1) if self.status[(start + i) % n] != EMPTY]

    # Messages.

    def names(self):
        return '|'.join(s.name if s is not None else '' for s in self.seats)

    def c_block(self):
        return [self.names(), list(self.status), list(self.balance), list(self.mot),
                [[amount] for amount, _, _ in self.pots], self.shown, '', ''.join(self.board[:self.board_shown]),
                self.dealer, self.aid, self.t['tableType'], self.t['variant'], self.t['gameType'], self.street,
                [s.avatar if s is not None else 0 for s in self.seats], self.bb_amount, 0, self.sb_amount,
                self.t['background']]

    def p_block(self, with_cards=True):
        p = [self.t['instance'], self.t['heroSeat'], 0]
        hero_cards = self.hole.get(self.t['heroSeat'])
        if with_cards and hero_cards:
            p.append(''.join(hero_cards))
        return p

    def message(self, kind, d=None, with_cards=True, extra=None):
        self.aid += 1
        payload = {'p': self.p_block(with_cards), 'c': self.c_block()}
        if d is not None:
            payload['d'] = d
        payload['hid'] = self.hid
        payload['tid'] = self.t['tableId']
        payload.update(extra or {})
        body = {'tags': [kind], 'payLoad': payload}
        self.last_message = body
        return ('send', 'hand', body)

    # Betting state.

    def live(self):
        return [s for s in range(len(self.seats)) if self.status[s] in (IN_PLAY, ALL_IN)]

    def can_act(self, seat):
        return self.status[seat] == IN_PLAY and self.balance[seat] > 0

    def _put(self, seat, amount):
        amount = min(amount, self.balance[seat])
        self.balance[seat] -= amount
        self.mot[seat] += amount
        self.contrib[seat] += amount
        if self.balance[seat] == 0:
            self.status[seat] = ALL_IN
        return amount

    def options(self, seat):
        """The possible actions by no-limit rules; amounts are additions to what the seat has in front."""
        to_call = min(self.max_mot - self.mot[seat], self.balance[seat])
        stack = self.balance[seat]
        result = [[FOLD], [CHECK] if to_call == 0 else [CALL, to_call]]
        others = [s for s in self.live() if s != seat and self.balance[s] > 0]
        if stack > to_call and others:
            min_add = min(self.max_mot - self.mot[seat] + max(self.last_raise, self.bb_amount), stack)
            # The quick amounts measure the pot as the client's buttons do: everything in the middle, with what
            # the hero has in front counted once more.
            pot = sum(a for a, _, _ in self.pots) + sum(self.mot) + self.mot[seat]
            quick = [min_add, to_call + pot // 2, to_call + pot, stack]
            result.append([BET, min_add, stack, [min(q, stack) for q in quick]])
        return result

    def apply(self, seat, verb, add):
        """Applies a legal action; returns the act message."""
        if verb == 'fold':
            self.status[seat] = FOLDED
            kind, cost = FOLD, 0
        elif verb == 'check':
            kind, cost = CHECK, 0
        else:
            cost = self._put(seat, add)
            if self.mot[seat] > self.max_mot:
                raised = self.mot[seat] - self.max_mot
                self.last_raise = max(self.last_raise, raised)
                self.max_mot = self.mot[seat]
                for other in range(len(self.seats)):
                    self.acted[other] = False
                kind = BET
            else:
                kind = CALL
            if self.balance[seat] == 0:
                kind = ALLIN
        self.acted[seat] = True
        return self.message('act', [seat, kind, cost])

    def timeout_fold(self, seat):
        self.status[seat] = SITTING_OUT
        self.acted[seat] = True
        return self.message('act', [seat, FOLD, 0])

    def hero_check(self, seat, verb, cost):
        """None when the hero's request is legal, else why not."""
        options = {o[0]: o for o in self.options(seat)}
        if verb == 'fold':
            return None
        if verb == 'check':
            return None if CHECK in options else 'check is not possible'
        if verb == 'call':
            if CALL not in options:
                return 'there is nothing to call'
            return None if cost == options[CALL][1] else 'a call costs %d' % options[CALL][1]
        if verb == 'bet':
            if BET not in options:
                return 'a bet or raise is not possible'
            low, high = options[BET][1], options[BET][2]
            return None if low <= cost <= high else 'the cost must lie in [%d, %d]' % (low, high)
        return 'unknown action %s' % verb

    def coerce(self, seat, verb, total):
        """A bot's scripted verb made legal, the same way every time: (verb, addition, what was changed or None)."""
        options = {o[0]: o for o in self.options(seat)}
        to_call = self.max_mot - self.mot[seat]
        if verb == 'fold':
            return 'fold', 0, None
        if verb == 'check':
            return ('check', 0, None) if to_call == 0 else ('call', options[CALL][1], 'check facing a bet -> call')
        if verb == 'call':
            if to_call == 0:
                return 'check', 0, 'call with nothing to call -> check'
            return 'call', options[CALL][1], None
        if BET not in options:
            if to_call == 0:
                return 'check', 0, '%s when no raise is possible -> check' % verb
            return 'call', options[CALL][1], '%s when no raise is possible -> call' % verb
        low, stack = options[BET][1], options[BET][2]
        if verb == 'allin':
            return 'bet', stack, None
        add = (total if total is not None else 0) - self.mot[seat]
        if add > stack:
            return 'bet', stack, '%s above the stack -> all-in' % verb
        if add < low:
            return 'bet', low, '%s below the minimum -> the minimum %d' % (verb, low)
        return 'bet', add, None

    def policy(self, seat):
        return ('check', 0) if self.max_mot == self.mot[seat] else ('fold', 0)

    # The hand.

    def play(self):
        yield self.message('init', with_cards=False)
        self._post_blinds()
        yield self.message('blinds', [[list(self.mot)], self.sb_seat, self.bb_seat], with_cards=False)
        yield self.message('deal')
        yield ('pause', 'deal')
        for index, name in enumerate(STREETS):
            if index:
                if len(self.live()) < 2:
                    break
                shares = self._collect()
                self.street = index
                self.board_shown = 2 + index
                self.max_mot, self.last_raise = 0, self.bb_amount
                self.acted = [False] * len(self.seats)
                yield ('step',)
                # The deal's situation number: the script's for the flop (2 is the big all-in before it), else -1.
                situation = self.plan.get('flopSituation', -1) if index == 1 else -1
                yield self.message(STREET_KINDS[index], [shares, situation, 1000])
                yield ('pause', name)
            yield from self._betting(index, name)
            if len(self.live()) < 2:
                break
        yield from self._finish()

    def _post_blinds(self):
        players = self._from(self.dealer)
        if len(players) == 2:
            self.sb_seat, self.bb_seat = self.dealer, players[0]
        else:
            self.sb_seat, self.bb_seat = players[0], players[1]
        if self.ante:
            for seat in players:
                self._put(seat, self.ante)
            self.pots = side_pots(self.contrib, self.live())
            self.mot = [0] * len(self.seats)
        self._put(self.sb_seat, self.sb_amount)
        self._put(self.bb_seat, self.bb_amount)
        self.max_mot = max(self.mot)

    def _collect(self):
        """Moves the bets in front into the pots; returns this round's shares of each pot."""
        before = side_pots([c - m for c, m in zip(self.contrib, self.mot)], self.live())
        self.pots = side_pots(self.contrib, self.live())
        self.mot = [0] * len(self.seats)
        shares = []
        for k, (_, after, _) in enumerate(self.pots):
            old = before[k][1] if k < len(before) else [0] * len(after)
            shares.append([a - b for a, b in zip(after, old)])
        return shares

    def _next_to_act(self, after):
        if len(self.live()) < 2:
            return None
        actors = [s for s in range(len(self.seats)) if self.can_act(s)]
        if not actors or (len(actors) == 1 and self.mot[actors[0]] >= self.max_mot):
            return None
        return next_seat(self.seats, after,
                         lambda s: self.can_act(s) and (not self.acted[s] or self.mot[s] < self.max_mot))

    def _betting(self, index, name):
        entries = None if self.plan['lists'] is None else list(self.plan['lists'][index])
        seat = self._next_to_act(self.bb_seat if index == 0 else self.dealer)
        while seat is not None:
            entry = entries.pop(0) if entries else None
            if entries is not None and (entry is None or entry[0] != seat):
                yield ('mismatch', seat, name, entry)
                entries = None  # the rest of this street by policy
                entry = None
            if seat == self.t['heroSeat']:
                options = self.options(seat)
                yield self.message('pturn', [seat, self.t['actSec'], 0, options])
                yield ('pause', 'hero:' + name)
                choice = yield ('hero', seat, options)
                yield self.timeout_fold(seat) if choice is None else self.apply(seat, choice[0], choice[1])
            else:
                yield self.message('pturn', [seat, self.t['actSec'], 0])
                yield ('step',)
                verb, add, note = self._bot_choice(seat, entry)
                if note:
                    yield ('log', {'kind': 'coerced', 'hid': self.hid, 'seat': seat, 'what': note})
                yield self.apply(seat, verb, add)
            seat = self._next_to_act(seat)
        if entries:
            yield ('leftover', name, entries[0])

    def _bot_choice(self, seat, entry):
        if entry is None:
            return self.policy(seat) + (None,)
        return self.coerce(seat, entry[1], entry[2])

    def _finish(self):
        live = self.live()
        shares = self._collect()
        showdown = len(live) > 1
        keys = {}
        if showdown:
            self.street = 4
            self.board_shown = 5
            self.shown = '|'.join(''.join(self.hole[s]) if s in live else '' for s in range(len(self.seats)))
            for seat in live:
                keys[seat] = poker_hands.best_hand(self.hole[seat] + self.board)
            yield ('step',)
            yield self.message('showcards', [shares])
            yield ('pause', 'showdown')
        winnings = self._award(keys, live)
        strengths = [[s, poker_hands.describe(keys[s][0])] for s in sorted(keys, key=lambda s: keys[s][0],
                                                                            reverse=True)]
        winners = sorted({entry[0] for pot in winnings for entry in pot}) if showdown else []
        best = [[s, ''.join(keys[s][1])] for s in winners]
        d = [0, 0, winnings, [shares for _, shares, _ in self.pots], [], strengths, best]
        yield ('step',)
        yield self.message('finished', d, extra=self._rabbit_hunt())
        for seat, player in enumerate(self.seats):
            if player is not None:
                player.stack = self.balance[seat]

    def _rabbit_hunt(self):
        """The board cards the hand did not reach, for a hand the script lets the player hunt: {"rabbithunt": {"flop",
        "turn", "river"}} with the streets already shown empty; nothing when the whole board was shown."""
        if not self.plan.get('rabbitHunt') or self.board_shown >= 5:
            return None
        shown = self.board_shown
        return {'rabbithunt': {'flop': list(self.board[:3]) if shown < 3 else [],
                               'turn': [self.board[3]] if shown < 4 else [],
                               'river': [self.board[4]]}}

    def _award(self, keys, live):
        winnings = []
        for amount, _, eligible in self.pots:
            contenders = [s for s in eligible if s in live] or live
            if keys:
                top = max(keys[s][0] for s in contenders)
                contenders = [s for s in contenders if keys[s][0] == top]
            # Odd hundredths go to the first winner left of the dealer.
            order = [s for s in self._from(self.dealer) if s in contenders]
            part, odd = divmod(amount, len(order))
            entries = []
            for i, seat in enumerate(order):
                won = part + (odd if i == 0 else 0)
                self.balance[seat] += won
                entries.append([seat, won])
            winnings.append(entries)
        return winnings
