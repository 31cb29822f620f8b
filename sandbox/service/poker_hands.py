"""Hold'em hand ranking for the table engine: the best five of seven cards, a key that orders hands, the text
the table shows for a hand's strength and the winning five cards in the order the table highlights them."""

import itertools

RANKS = '23456789TJQKA'
SUITS = 'cdhs'
DECK = [r + s for r in RANKS for s in SUITS]
_NAMES = {2: 'Twos', 3: 'Threes', 4: 'Fours', 5: 'Fives', 6: 'Sixes', 7: 'Sevens', 8: 'Eights', 9: 'Nines',
          10: 'Tens', 11: 'Jacks', 12: 'Queens', 13: 'Kings', 14: 'Aces'}
_SINGLE = {2: 'Two', 3: 'Three', 4: 'Four', 5: 'Five', 6: 'Six', 7: 'Seven', 8: 'Eight', 9: 'Nine', 10: 'Ten',
           11: 'Jack', 12: 'Queen', 13: 'King', 14: 'Ace'}
HIGH, PAIR, TWO_PAIRS, TRIPS, STRAIGHT, FLUSH, FULL_HOUSE, QUADS, STRAIGHT_FLUSH = range(9)


def split_cards(text):
    """'AhKh' -> ['Ah', 'Kh']; None when the text is not a run of distinct card codes."""
    if not isinstance(text, str) or len(text) % 2:
        return None
    cards = [text[i:i + 2] for i in range(0, len(text), 2)]
    if any(c not in DECK for c in cards) or len(set(cards)) != len(cards):
        return None
    return cards


def _rank(card):
    return RANKS.index(card[0]) + 2


def _straight_top(values):
    """The top rank of a straight among distinct rank values (the wheel counts as five high), else 0."""
    present = set(values)
    if 14 in present:
        present.add(1)
    for top in range(14, 4, -1):
        if all(v in present for v in range(top - 4, top + 1)):
            return top
    return 0


def _five(cards):
    """(key, ordered cards) of exactly five cards."""
    values = [_rank(c) for c in cards]
    counts = {v: values.count(v) for v in values}
    # Cards in groups, the largest group first, then by rank; the sort is stable, so equal ranks keep their order.
    ordered = sorted(cards, key=lambda c: (-counts[_rank(c)], -_rank(c)))
    groups = sorted(counts.items(), key=lambda item: (-item[1], -item[0]))
    shape = [n for _, n in groups]
    flush = len({c[1] for c in cards}) == 1
    top = _straight_top(values) if len(counts) == 5 else 0
    if top:
        if top == 5:  # the ace of a wheel plays low
            ordered = ordered[1:] + ordered[:1]
        return ((STRAIGHT_FLUSH if flush else STRAIGHT, top), ordered)
    ranks = tuple(v for v, _ in groups)
    if shape == [4, 1]:
        category = QUADS
    elif shape == [3, 2]:
        category = FULL_HOUSE
    elif flush:
        category = FLUSH
    elif shape == [3, 1, 1]:
        category = TRIPS
    elif shape == [2, 2, 1]:
        category = TWO_PAIRS
    elif shape == [2, 1, 1, 1]:
        category = PAIR
    else:
        category = HIGH
    return ((category,) + ranks, ordered)


def best_hand(cards):
    """(key, five cards in display order) of the best five among five to seven cards; keys compare as hands do."""
    return max((_five(list(combo)) for combo in itertools.combinations(cards, 5)), key=lambda item: item[0])


def describe(key):
    """The strength text of a hand key, as the table shows it."""
    category, first = key[0], key[1]
    if category == STRAIGHT_FLUSH:
        return 'Royal flush' if first == 14 else 'Straight flush, %s high' % _SINGLE[first]
    if category == QUADS:
        return 'Four of a kind, %s' % _NAMES[first]
    if category == FULL_HOUSE:
        return 'Full house, %s full of %s' % (_NAMES[first], _NAMES[key[2]])
    if category == FLUSH:
        return 'Flush, %s high' % _SINGLE[first]
    if category == STRAIGHT:
        return 'Straight, %s high' % _SINGLE[first]
    if category == TRIPS:
        return 'Three of a kind, %s' % _NAMES[first]
    if category == TWO_PAIRS:
        return 'Two pairs, %s and %s' % (_NAMES[first], _NAMES[key[2]])
    if category == PAIR:
        return 'Pair of %s' % _NAMES[first]
    return 'High card %s' % _SINGLE[first]
