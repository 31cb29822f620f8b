"""The game service's table engine: scripted table scenarios, one per table address, each with an owner. A
scenario waits for its hero's join, opens the table, plays its hands from the script and the hero's requests
(checked as a real server would), and keeps a log of everything it sent, coerced, refused or paused at. The
engine takes only stanzas from a scenario's hero to that scenario's addresses; every other stanza goes on to
the game service's rules."""

import asyncio
import json
import logging
import re
import traceback

import table_script
from script_checks import ScriptError, jid_matches

log = logging.getLogger('tables')

MAX_WAIT_SECONDS = 60
HAND_VERBS = ('fold', 'check', 'call', 'bet', 'all-in')
LOBBY_ACTIONS = ('getcashgames', 'getsngs', 'refreshSNGQueues', 'getbuyins')
_INT64 = (-(1 << 63), (1 << 63) - 1)


def _compact(value):
    return json.dumps(value, ensure_ascii=False, separators=(',', ':'))


def _whole(value, low=0):
    return isinstance(value, int) and not isinstance(value, bool) and low <= value <= _INT64[1]


def _bare(jid):
    return jid.split('/', 1)[0]


class Scenario:
    """One scripted table: its state, its log and the task that plays it."""

    def __init__(self, engine, sid, owner, script):
        self.engine, self.id, self.owner, self.script = engine, sid, owner, script
        self.table = script['table']
        self.hero = script['hero']
        self.instance = script['instance']
        self.phase, self.waiting = 'queued', 'none'
        self.log, self.errors = [], []
        self.hero_jid = self.monitor_jid = None
        self.hand, self.hand_no = None, 0
        self.turn = None  # the hero's open turn: {"aid", "seat", "future"}
        self.turn_pturn = None
        self.last_hand_message = None
        self.acted, self.late = set(), set()
        self.expected = []
        self.hids = set()
        self.time_bank = self.table.get('timeBank', 0)  # seconds the hero's time bank still holds
        self.pause = None
        self.subscribed = False
        self.level = 0
        self.queued = 0
        hand_jid = self.table['handJid']
        self.hand_address = re.compile('^%s$' % re.escape(_bare(hand_jid)).replace(re.escape('{hid}'), r'(\d{1,19})'))
        loop = asyncio.get_event_loop()
        self.joined, self.greeted = loop.create_future(), loop.create_future()
        self.bought = loop.create_future()  # a cash hero's buy-in
        if script['join'].get('seatedBefore'):
            # The hero sits here from an earlier session: no join comes, and no connection of the hero has it yet.
            self.joined.set_result(None)
        self._waiters = []
        self.task = asyncio.ensure_future(self._run())

    # State for the control interface.

    def snapshot(self):
        hand = self.hand
        return {'id': self.id, 'owner': self.owner, 'phase': self.phase, 'hand': self.hand_no,
                'hid': hand.hid if hand else None, 'street': hand.street if hand else None,
                'aid': hand.aid if hand else None, 'waiting': self.waiting, 'heroSeat': self.table['heroSeat'],
                'instance': self.instance,
                'stacks': list(hand.balance) if hand else [p['stack'] if p else 0 for p in self.script['players']],
                'errors': list(self.errors), 'log': list(self.log)}

    def reached(self, wait_for):
        if not wait_for:
            return True
        if self.phase == 'ended':
            return True
        if wait_for in ('hero', 'buyin') or wait_for.startswith('pause:'):
            return self.waiting == wait_for
        if wait_for.startswith('hand:') and wait_for[5:].isdigit():
            return self.hand_no >= int(wait_for[5:])
        return False

    async def wait(self, wait_for, timeout):
        loop = asyncio.get_event_loop()
        deadline = loop.time() + timeout
        while not self.reached(wait_for) and loop.time() < deadline:
            waiter = loop.create_future()
            self._waiters.append(waiter)
            try:
                await asyncio.wait_for(waiter, deadline - loop.time())
            except asyncio.TimeoutError:
                break
        return self.snapshot()

    def _changed(self):
        waiters, self._waiters = self._waiters, []
        for waiter in waiters:
            if not waiter.done():
                waiter.set_result(None)

    def note(self, entry):
        self.log.append(entry)
        self._changed()

    def error(self, kind, body, why=None):
        entry = {'kind': kind, 'body': body}
        if why:
            entry['why'] = why
        self.errors.append(entry)
        self.note(dict(entry, kind='refused', error=kind))

    def release(self, point):
        name = point[6:] if point.startswith('pause:') else point
        if self.pause is None or self.pause[0] != name:
            raise ScriptError('scenario %s is not paused at %s (waiting: %s)' % (self.id, point, self.waiting))
        self.pause[1].set_result(None)

    def stop(self, why):
        if self.phase != 'ended':
            self.task.cancel()
            self._end(why)

    def _end(self, why):
        if self.phase != 'ended':
            self.phase, self.waiting = 'ended', 'none'
            self.turn = self.pause = None
            self.note({'kind': 'ended', 'why': why})

    # Sending.

    def hand_jid(self, hid):
        return self.table['handJid'].replace('{hid}', str(hid))

    def send(self, kind, body, to=None):
        sender = {'hand': lambda: self.hand_jid(self.hand.hid), 'table': lambda: self.table['jid'],
                  'monitor': lambda: 'monitor@' + self.engine.domain,
                  'notify': lambda: 'notify@' + self.engine.domain,
                  'tourctrl': lambda: 'tourctrl@' + self.engine.domain,
                  'hud': lambda: 'hud@' + self.engine.domain}[kind]()
        to = to or self.hero_jid or self.hero
        text = _compact(body)
        self.engine.service.send_body(to, sender, text)
        self.note({'kind': 'sent', 'from': sender, 'to': to, 'body': text})

    def event(self, tags, **payload):
        self.send('table', {'tags': tags, 'payLoad': dict({'instance': self.instance}, **payload)})

    # Playing.

    async def _run(self):
        try:
            await self._open()
            steps = table_script.play(self.script, self.instance)
            answer = None
            while True:
                try:
                    step = steps.send(answer)
                except StopIteration:
                    break
                answer = await self._do(step)
            self._end('the script has ended')
        except asyncio.CancelledError:
            raise
        except Exception as error:  # one scenario's fault ends that scenario only
            self.note({'kind': 'error', 'text': '%s: %s' % (type(error).__name__, error),
                       'trace': traceback.format_exc(limit=6)})
            self._end('an error in the engine')

    async def _open(self):
        await self.joined
        join = self.script['join']
        for queued in join.get('queueFill', []):
            await asyncio.sleep(join['fillStepMs'] / 1000.0)
            self.queued = queued
            self.send('tourctrl', self.queue_update())
            if join.get('queueNotify'):
                self.send('tourctrl', self.queue_notice())
        self.phase = 'seated'
        lottery = self.script.get('lottery')
        if lottery:
            boost = {'zentboost': lottery['zentboost']} if 'zentboost' in lottery else {}
            self.event(['hello', 'init'], tid=self.table['tableId'], lotteryDetails=lottery['lotteryDetails'],
                       lotteryactive=lottery['lotteryactive'], lotteryrunning=0, **boost)
        elif self.script['join'].get('openNotice'):
            # The tournament's start as the server tells a registered player: the table type and the tournament
            # in the notice make the client open the table.
            self.event(['hello', 'init'], tid=self.table['tableId'], tabletype=table_script.TABLE_TYPES['mtt'],
                       refid=self.script['tournament']['id'])
        elif self.script['join'].get('seatedBefore'):
            # The seat as the server tells the hero's connections of it: the table type and the cash game.
            self.event(['hello', 'init'], tid=self.table['tableId'], tabletype=table_script.TABLE_TYPES['cash'],
                       refid=self.script['join']['cashGameId'])
        else:
            self.event(['hello', 'init'], tid=self.table['tableId'])
        await self.greeted
        if lottery and lottery.get('introWaitMs'):
            await asyncio.sleep(lottery['introWaitMs'] / 1000.0)
        if self.buy_in_range():
            await self.offer_buy_in()

    # The cash hero's buy-in.

    def buy_in_range(self):
        """[least, most] of the hero's buy-in at a cash table that sells one, else None."""
        return self.script['join'].get('buyIn') if self.script['kind'] == 'cash' else None

    async def offer_buy_in(self):
        """Offers the one-step buy-in and waits until the hero has bought in."""
        self.waiting = 'buyin'
        self._changed()
        offer = {'realbuyrange': list(self.buy_in_range())}
        if self.script['join'].get('tickets'):
            offer['tickets'] = self.script['join']['tickets']
        self.event(['onestep', 'buyin'], **offer)
        await self.bought
        self.waiting = 'none'
        self._changed()

    def take_buy_in(self, body, params):
        """The hero's "onestep" or "buyin": an amount in the range seats the hero with it, once; anything else is
        refused and changes nothing."""
        limits = self.buy_in_range()
        if not limits:
            self.note({'kind': 'ignored', 'action': 'buyin', 'why': 'no buy-in is sold here'})
            return
        amount = params.get('amount') if isinstance(params, dict) else None
        low, high = limits
        if not _whole(amount):
            self.error('malformed', body, 'a buy-in needs a whole "amount" in int64')
            self.event(['buyin', 'error'], errorcode='INVALID_AMOUNT')
        elif self.bought.done():
            self.error('twice', body, 'the hero has bought in already')
            self.event(['buyin', 'error'], errorcode='ALREADY_BOUGHT_IN')
        elif not low <= amount <= high:
            self.error('illegal', body, 'a buy-in lies in [%d, %d]' % (low, high))
            self.event(['buyin', 'error'], errorcode='BUYIN_OUT_OF_RANGE')
        else:
            self.script['players'][self.table['heroSeat']]['stack'] = amount
            self.bought_in(amount)
            self.event(['buyin', 'ok'], amount=amount, result={'taken': amount})
            self.send('table', table_script.tupdate(dict(self.table, instance=self.instance), self._seats()))
            self.bought.set_result(None)

    def bought_in(self, amount):
        self.note({'kind': 'buyin', 'amount': amount})

    async def _do(self, step):
        kind = step[0]
        pacing = self.script['pacing']
        if kind == 'hand':
            self.hand_no, self.hand = step[1], step[2]
            self.hids.add(self.hand.hid)
            self.expected = list(self.hand.plan['expectHero'])
            self.phase = 'hand'
            self._changed()
        elif kind == 'send':
            self._send_step(step[1], step[2])
        elif kind == 'step':
            await asyncio.sleep(pacing['stepMs'] / 1000.0)
        elif kind == 'handEnd':
            await asyncio.sleep(pacing['handEndMs'] / 1000.0)
        elif kind == 'pause':
            if step[1] in self.hand.plan['pause']:
                await self._pause(step[1])
        elif kind == 'hero':
            return await self._hero_turn()
        elif kind == 'log':
            self.note(step[1])
        elif kind in ('mismatch', 'leftover'):
            self.note({'kind': 'scriptMismatch', 'hid': self.hand.hid, 'street': step[2] if kind == 'mismatch'
                       else step[1], 'seat': step[1] if kind == 'mismatch' else None})
        elif kind == 'level':
            self.level = step[1]
            if self.subscribed:
                self.send('monitor', self.trnupdate(), to=self.monitor_jid)
        elif kind == 'end':
            self._end(step[1])
        return None

    def _send_step(self, kind, body):
        if kind == 'hand':
            if body['tags'][0] == 'pturn':
                d = body['payLoad']['d']
                if len(d) > 3:  # the hero's turn opens when its pturn goes out
                    self.turn = {'aid': self.hand.aid, 'seat': d[0], 'future': asyncio.get_event_loop().create_future()}
                    self.turn_pturn = body
            else:
                self.last_hand_message = body
        self.send(kind, body)
        if kind == 'hand' and body is self.turn_pturn and self.time_bank > 0:
            self.send('hand', self._hand_body('manualtb', body['payLoad']))  # offers the time bank

    async def _pause(self, name):
        before = self.phase
        self.pause = (name, asyncio.get_event_loop().create_future())
        self.phase, self.waiting = 'paused', 'pause:' + name
        self.note({'kind': 'pause', 'point': name})
        try:
            await self.pause[1]
        finally:
            self.pause = None
            self.phase, self.waiting = before, 'none'
            self._changed()

    async def _hero_turn(self):
        turn = self.turn
        self.waiting = 'hero'
        self._changed()
        try:
            return await asyncio.wait_for(asyncio.shield(turn['future']),
                                          self.script['pacing']['heroTimeoutMs'] / 1000.0)
        except asyncio.TimeoutError:
            self.late.add((self.hand.hid, turn['aid']))
            self.note({'kind': 'timeout', 'hid': self.hand.hid, 'aid': turn['aid']})
            return None
        finally:
            self.turn = self.turn_pturn = None
            self.waiting = 'none'
            self._changed()

    def cash_game(self):
        sb, bb = self.table['blinds']
        flags = self.table.get('lobbyFlags', 0)
        variant = 'vortan' if flags & 4 else 'trad'
        return [self.script['join']['cashGameId'], self.table['name'], variant, 'HoldEm', 'NL', sb, bb, 20 * bb,
                100 * bb, 0, '', flags]

    def sng_queue(self):
        t = self.script['tournament']
        return {'sngId': self.script['join']['sngId'], 'playing': t['seats'] if self.phase != 'queued' else 0,
                'queued': self.queued, 'rules': {
                    'type': 'SNG', 'game': 'HoldEm', 'buyIn': t['buyIn'], 'minimumPlayers': t['seats'],
                    'stack': t['startStack'], 'tname': t['name'], 'tournamentType': 'sng',
                    'ctrljid': 'tourctrl@' + self.engine.domain}}

    def resumable(self):
        """Whether the hero sits at this open table (joined, past the queue, not ended): a login's buy-ins list it."""
        return self.instance is not None and self.phase not in ('queued', 'ended')

    def buy_in_entry(self):
        """The table in the buy-ins answer's positional form: instance, two unused values, table type, table id, game
        id (the cash game or the tournament), the running hand, the table and hand addresses, two unused values and
        the sit-and-go id."""
        kind, join = self.script['kind'], self.script['join']
        game = join['cashGameId'] if kind == 'cash' else self.script['tournament']['id']
        hid = self.hand.hid if self.hand is not None else 0
        hand_jid = self.hand_jid(hid) if hid else ''
        return [self.instance, 0, 0, table_script.TABLE_TYPES[kind], self.table['tableId'], game, hid,
                self.table['jid'], hand_jid, 0, 0, join.get('sngId', 0) if kind in table_script.QUEUED_KINDS else 0]

    def queue_update(self):
        return {'tags': ['sngupdate', 'players'], 'payLoad': {'sngid': self.script['join']['sngId'],
                                                               'queued': self.queued}}

    def queue_notice(self):
        """The hero's queue as the sit-and-go controller tells the waiting table: [sngId, queued, seats, type]."""
        entry = [self.script['join']['sngId'], self.queued, self.script['tournament']['seats']]
        # The multiplier controller tells [sngId, queued, seats] only.
        if self.script['kind'] == 'sng':
            entry.append(table_script.TABLE_TYPES['sng'])
        return {'tags': ['notify', 'sngqueue'], 'payLoad': {'instance': self.instance, 'queues': [entry]}}

    def trnupdate(self):
        t = self.script['tournament']
        sb, bb, ante, _ = t['levels'][self.level]
        return {'tags': ['trnupdate'], 'payLoad': {
            'trid': t['id'], 'buyIn': t['buyIn'], 'sb': sb, 'bb': bb, 'ante': ante, 'seats': t['seats'],
            'tname': t['name'], 'tournamentType': 'SNG' if self.script['kind'] in table_script.QUEUED_KINDS else 'MTT',
            'running': True}}

    # Requests from the hero.

    def subscribe(self, sender, params):
        """A "details_subscribe" of this scenario's tournament from the hero's monitor connection."""
        t = self.script['tournament']
        if t is None or not isinstance(params, dict) or params.get('id') != t['id']:
            return False
        self.monitor_jid, self.subscribed = sender, True
        self.send('monitor', self.trnupdate(), to=sender)
        return True

    def hud_subscribe(self, sender, params):
        """A "subscribeToTable" of this scenario's table to the HUD: one "hudStatsUpdate" for the asked aliases seated
        here, each with the hands dealt so far and the figures of its script entry."""
        if not isinstance(params, dict) or params.get('tid') != self.table['tableId'] or \
                not isinstance(params.get('aliases'), list):
            return False
        figures = {p['name']: p.get('hud', {}) for p in self.script['players'] if p}
        seated = {s.name for s in self._seats() if s is not None}
        updates = [dict({'alias': a, 'hands': self.hand_no}, **figures.get(a, {}))
                   for a in params['aliases'] if isinstance(a, str) and a in seated]
        payload = {'tid': self.table['tableId'], 'hudUpdates': updates}
        self.send('hud', {'tags': ['hudStatsUpdate'], 'payLoad': payload}, to=sender)
        return True

    def take_join(self, action, params, sender):
        """True when this is the hero's join of this queued scenario (the instance is learned from it)."""
        kind, join = self.script['kind'], self.script['join']
        if self.joined.done() or not isinstance(params, dict):
            return False
        if kind in table_script.QUEUED_KINDS:
            ok = action == 'joinSNGQueues' and isinstance(params.get('sngids'), list) and \
                join['sngId'] in params['sngids']
        elif kind == 'cash':
            ok = action == 'jointables' and isinstance(params.get('games'), list) and \
                join['cashGameId'] in params['games']
        else:
            ok = action == 'addPlayer' and params.get('trid') == self.script['tournament']['id']
        if not ok:
            return False
        if self.instance is None:
            learned = params.get('instance')
            if kind == 'mtt' and not isinstance(learned, str):
                learned = 'tt%d' % self.script['tournament']['id']
            if not isinstance(learned, str) or not learned:
                self.error('malformed', None, 'the join carries no "instance"')
                return True
            self.instance = learned
        self.hero_jid = sender
        self.note({'kind': 'joined', 'instance': self.instance, 'from': sender})
        if kind == 'zentrix':
            # What the multiplier join chose: the buy-in, the ticket and the extra multiplier's refusal.
            self.note({'kind': 'queueJoin', 'buyInType': params.get('buyInType'), 'ticketId': params.get('ticketId'),
                       'disableExtra': params.get('disableExtra')})
        self.joined.set_result(None)
        return True

    def table_request(self, record, request):
        action, params = request['action'], request.get('params')
        self.hero_jid = record['from']
        if self.phase == 'ended':
            self.note({'kind': 'ignored', 'action': action, 'why': 'the scenario has ended'})
            return
        if action == 'hello':
            self.event(['hello', 'ok'], tid=self.table['tableId'])
            if self.joined.done() and not self.greeted.done():
                self.greeted.set_result(None)
        elif action == 'jpsngextra' and self.script.get('lottery'):
            self.note({'kind': 'extra', 'params': params})
            answer = self.script['lottery'].get('extraAnswer')
            if answer:
                self.send('table', {'tags': answer['tags'],
                                    'payLoad': dict({'instance': self.instance}, **answer.get('payLoad', {}))})
        elif action in ('buyin', 'onestep') and self.buy_in_range():
            self.take_buy_in(record['body'], params)
        elif action == 'leave':
            self.event(['leave'])
            self.stop('the hero left the table')
        elif action == 'sitout':
            mode = params.get('sitoutmode') if isinstance(params, dict) else None
            self.event(['sitout', 'ok'], sitoutmode=mode if _whole(mode) else 0)
        elif action == 'sitin':
            self.event(['sitin', 'ok'], sitoutmode=0)
        elif action == 'imback':
            self.send('table', table_script.tupdate(dict(self.table, instance=self.instance), self._seats()))
            self._resend_hand(with_turn=False)
        elif action == 'status':
            self._resend_hand(with_turn=True)
        else:
            self.note({'kind': 'ignored', 'action': action, 'why': 'the engine does not answer it'})

    def _seats(self):
        if self.hand is None:
            return [_Standing(p['name'], p['avatar'], p['stack']) if p else None for p in self.script['players']]
        return [_Standing(s.name, s.avatar, self.hand.balance[i]) if s else None for i, s in enumerate(self.hand.seats)]

    def _resend_hand(self, with_turn):
        if self.hand is None or self.last_hand_message is None:
            return
        body = json.loads(_compact(self.last_hand_message))
        body['payLoad']['c'] = self.hand.c_block()
        self.send('hand', body)
        if with_turn and self.turn is not None and self.turn_pturn is not None:
            self.send('hand', self.turn_pturn)

    def hand_request(self, record, request, hid_of_address):
        self.hero_jid = record['from']
        action, body = request['action'], record['body']
        if action == 'ping':
            return
        if action == 'status':
            self._resend_hand(with_turn=True)
            return
        if action == 'manualtb':
            self._time_bank_request(body, request.get('params'), hid_of_address)
            return
        if action not in HAND_VERBS:
            self.error('malformed', body, 'unknown hand action')
            return
        params = request.get('params')
        if not isinstance(params, dict) or not all(_whole(params.get(k)) for k in ('hid', 'aid')) or \
                not _whole(params.get('cost', 0)):
            self.error('malformed', body, 'params need whole numbers "hid", "aid" and "cost" in int64')
            return
        hid, aid, cost = params['hid'], params['aid'], params.get('cost', 0)
        hand = self.hand
        why = self._turn_refusal(hid, aid, hid_of_address)
        if why:
            self.error(why, body)
        else:
            verb = 'bet' if action == 'all-in' else action
            cost = hand.balance[self.turn['seat']] if action == 'all-in' else cost
            why = hand.hero_check(self.turn['seat'], verb, cost)
            if why:
                self.error('illegal', body, why)
                return
            self.acted.add((hid, aid))
            self._compare_expected(body, verb, cost)
            self.turn['future'].set_result((verb, cost))

    def _turn_refusal(self, hid, aid, hid_of_address):
        hand = self.hand
        if (hid, aid) in self.late:
            return 'late'
        if (hid, aid) in self.acted:
            return 'twice'
        if hand is None or hid != hand.hid or hid_of_address != hand.hid:
            return 'wrongHand'
        if self.turn is None or self.turn['future'].done():
            return 'notTurn'
        return 'wrongAid' if aid != self.turn['aid'] else None

    @staticmethod
    def _hand_body(kind, payload, d=None):
        out = {k: payload[k] for k in ('p', 'c') if k in payload}
        if d is not None:
            out['d'] = d
        out.update(hid=payload['hid'], tid=payload['tid'])
        return {'tags': [kind], 'payLoad': out}

    def _time_bank_request(self, body, params, hid_of_address):
        """The hero's "manualtb": the whole time bank is granted to the open turn, at most once a turn, as a
        pturn in turn mode 1 with the same aid (the turn stays the one the hero answers)."""
        if not isinstance(params, dict) or not all(_whole(params.get(k)) for k in ('hid', 'aid')):
            self.error('malformed', body, 'params need whole numbers "hid" and "aid" in int64')
            return
        hid, aid = params['hid'], params['aid']
        why = self._turn_refusal(hid, aid, hid_of_address)
        if why is None and self.turn.get('timeBank'):
            why = 'twice'
        if why is None and self.time_bank <= 0:
            self.error('illegal', body, 'the time bank is empty')
            return
        if why:
            self.error(why, body)
            return
        seconds, self.time_bank = self.time_bank, 0
        self.turn['timeBank'] = seconds
        self.note({'kind': 'timeBank', 'hid': hid, 'aid': aid, 'seconds': seconds})
        d = list(self.turn_pturn['payLoad']['d'])
        d[1], d[2] = seconds, 1
        self.turn_pturn = self._hand_body('pturn', self.turn_pturn['payLoad'], d)
        self.send('hand', self.turn_pturn)

    def _compare_expected(self, body, verb, cost):
        if not self.expected:
            return
        want, total = self.expected.pop(0)
        seat = self.turn['seat']
        if verb == 'bet':
            hand = self.hand
            same = (want == 'allin' and cost == hand.balance[seat]) or \
                (want in ('bet', 'raise') and (total is None or total == hand.mot[seat] + cost))
        else:
            same = want == verb
        if not same:
            self.error('unexpectedHeroAction', body, 'the script expected %s' % ':'.join(
                str(x) for x in (want, total) if x is not None))


class _Standing:
    """A seat as a table update shows it: name, avatar and the current balance as the stack."""

    def __init__(self, name, avatar, stack):
        self.name, self.avatar, self.stack = name, avatar, stack


class TableEngine:
    def __init__(self, service):
        self.service = service
        self.domain = service.domain
        self.scenarios = {}
        self._next_id = 0

    # The control interface.

    def start(self, item):
        if not isinstance(item, dict):
            raise ScriptError('the request body must be {"owner", "script"}')
        owner = item.get('owner')
        if not isinstance(owner, str) or not owner:
            raise ScriptError('"owner" must be a text')
        script = table_script.validate(item.get('script'))
        for other in self.scenarios.values():
            if other.phase != 'ended' and (_bare(other.table['jid']) == _bare(script['table']['jid']) or
                                           other.table['tableId'] == script['table']['tableId']):
                raise ScriptError('scenario %s already runs table %s' % (other.id, script['table']['jid']))
        self._next_id += 1
        sid = str(self._next_id)
        self.scenarios[sid] = Scenario(self, sid, owner, script)
        log.info('table scenario %s of %s started', sid, owner)
        return sid

    def get(self, sid):
        scenario = self.scenarios.get(sid)
        if scenario is None:
            raise ScriptError('no table scenario %s' % sid)
        return scenario

    async def state(self, sid, wait_for, timeout_ms):
        scenario = self.get(sid)
        if wait_for and not (wait_for in ('hero', 'buyin', 'ended') or wait_for.startswith('pause:') or
                             (wait_for.startswith('hand:') and wait_for[5:].isdigit())):
            raise ScriptError('waitFor must be hero, buyin, pause:<name>, ended or hand:<n>')
        try:
            timeout = min(max(float(timeout_ms or 0), 0.0) / 1000.0, MAX_WAIT_SECONDS)
        except ValueError:
            raise ScriptError('timeoutMs must be a number')
        return await scenario.wait(wait_for, timeout)

    def stop(self, owner):
        doomed = [s for s in self.scenarios.values() if s.owner == owner]
        for scenario in doomed:
            scenario.stop('stopped by its owner')
            del self.scenarios[scenario.id]
        return len(doomed)

    # Stanzas.

    def offer(self, record):
        """True when a scenario took the stanza; False leaves it to the rules."""
        if not self.scenarios:
            return False
        try:
            request = json.loads(record['body']) if record['body'] else None
        except ValueError:
            request = None
        if not isinstance(request, dict) or not isinstance(request.get('action'), str):
            request = None
        sender_bare = _bare(record['from'])
        if request is not None and request['action'] in LOBBY_ACTIONS and _domain(record['to']) == self.domain:
            # Once the hero has joined, only that connection's lists are the scenario's: another connection of
            # the same player (another test's session) gets the world's answer.
            mine = [s for s in self.scenarios.values() if s.hero == sender_bare and s.phase != 'ended' and
                    (s.hero_jid is None or s.hero_jid == record['from'])]
            if request['action'] == 'getbuyins':
                # Only the tables the hero sits at: without one the rules answer. A seat from an earlier session
                # is listed to every connection of the hero until one of them takes its table up.
                mine = [s for s in mine if s.resumable() and (s.hero_jid == record['from'] or (
                    s.hero_jid is None and s.script['join'].get('seatedBefore')))]
            if mine:
                self._answer_lobby(record, request['action'], mine)
                return True
        for scenario in list(self.scenarios.values()):
            try:
                if self._offer_to(scenario, record, request, sender_bare):
                    return True
            except Exception as error:  # a fault in one scenario ends that scenario only
                scenario.note({'kind': 'error', 'text': '%s: %s' % (type(error).__name__, error),
                               'trace': traceback.format_exc(limit=6)})
                scenario.stop('an error in the engine')
                return True
        return False

    def _answer_lobby(self, record, action, mine):
        """The lobby lists of the hero's running scenarios, in the formats the lobby tables read."""
        if action == 'refreshSNGQueues':
            for scenario in mine:
                if scenario.script['kind'] in table_script.QUEUED_KINDS:
                    scenario.send('tourctrl', scenario.queue_update(), to=record['from'])
            # Then the queues the hero waits in, as the waiting-list notice the client's resume round waits for.
            waiting = [s for s in mine if s.script['kind'] == 'sng' and s.phase == 'queued' and s.instance]
            for scenario in waiting:
                scenario.send('tourctrl', {'tags': ['notify', 'sngqueue'], 'payLoad': {
                    'instance': scenario.instance, 'queues': [[scenario.script['join']['sngId'], 0, 0, 2]]}},
                    to=record['from'])
            if not waiting:
                self.service.send_body(record['from'], 'tourctrl@' + self.domain, _compact(
                    {'tags': ['notify', 'sngqueue'], 'payLoad': {'instance': '', 'queues': []}}))
            return
        if action == 'getcashgames':
            body = {'tags': ['getcashgames', 'ok'], 'payLoad': {'cashgames': [
                s.cash_game() for s in mine if s.script['kind'] == 'cash']}}
        elif action == 'getbuyins':
            body = {'tags': ['getbuyins', 'ok'], 'payLoad': {'buyins': [s.buy_in_entry() for s in mine]}}
        else:
            body = {'tags': ['getsngs', 'ok'], 'payLoad': {'games': [
                s.sng_queue() for s in mine if s.script['kind'] == 'sng']}}
        text = _compact(body)
        sender = _bare(record['to'])
        self.service.send_body(record['from'], sender, text)
        for scenario in mine:
            scenario.note({'kind': 'sent', 'from': sender, 'to': record['from'], 'body': text})

    def _offer_to(self, scenario, record, request, sender_bare):
        to = record['to']
        where = self._address(scenario, to)
        if where is not None:
            if sender_bare != scenario.hero:
                scenario.error('foreignSender', record['body'], 'from %s' % record['from'])
                return False
            if request is None:
                scenario.error('malformed', record['body'], 'not a JSON request with an "action"')
            elif where == 'table':
                scenario.table_request(record, request)
            else:
                scenario.hand_request(record, request, where)
            return True
        if request is None or scenario.phase == 'ended' or _domain(to) != self.domain:
            return False
        action, params = request['action'], request.get('params')
        if sender_bare == _monitor_of(scenario.hero):
            return action == 'details_subscribe' and scenario.subscribe(record['from'], params)
        if sender_bare != scenario.hero:
            return False
        if scenario.take_join(action, params, record['from']):
            return True
        if action == 'subscribeToTable' and _bare(to).split('@', 1)[0] == 'hud' and \
                scenario.hud_subscribe(record['from'], params):
            return True
        if action == 'joinSNGQueues' and isinstance(params, dict) and params.get('sngids') == [] and \
                scenario.instance is not None and params.get('instance') == scenario.instance:
            scenario.send('tourctrl', {'tags': ['notify', 'sngqueue'],
                                       'payLoad': {'instance': scenario.instance, 'queues': []}})
            return True
        return False

    @staticmethod
    def _address(scenario, to):
        """'table', a hand id, or None when the address is not one of the scenario's."""
        bare = _bare(to)
        if jid_matches(_bare(scenario.table['jid']), bare):
            return 'table'
        match = scenario.hand_address.match(bare)
        if match and int(match.group(1)) in scenario.hids:
            return int(match.group(1))
        return None


def _domain(jid):
    return _bare(jid).split('@', 1)[-1]


def _monitor_of(hero):
    """The bare JID of the hero's monitor connection: player1@localhost -> player1@monitor.localhost."""
    local, domain = hero.split('@', 1)
    return '%s@monitor.%s' % (local, domain)
