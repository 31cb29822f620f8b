"""A tournament table's own messages in a script: what the table and the tournament service send beside the hand
(rebuy, add-on and break offers, the money state, bounties), each at a point of its hand. A hand's "tour" list holds
{"at": "start" or "end", "from": "table" or "notify", "tags": [...], "payLoad": {...}}; the table's instance is
added to a payload that has none."""

import copy

from script_checks import ScriptError, _text

POINTS = ('start', 'end')
SENDERS = ('table', 'notify')


def parse(items, where):
    """The checked "tour" list of a hand."""
    if not isinstance(items, list):
        raise ScriptError('%s.tour must be a list' % where)
    out = []
    for n, item in enumerate(items):
        at = '%s.tour[%d]' % (where, n)
        if not isinstance(item, dict):
            raise ScriptError('%s must be an object' % at)
        if item.get('at') not in POINTS:
            raise ScriptError('%s.at must be "start" or "end"' % at)
        if item.get('from', 'table') not in SENDERS:
            raise ScriptError('%s.from must be "table" or "notify"' % at)
        tags = item.get('tags')
        if not isinstance(tags, list) or not 1 <= len(tags) <= 2:
            raise ScriptError('%s.tags must be a list of one or two texts' % at)
        for tag in tags:
            _text(tag, at + '.tags')
        payload = item.get('payLoad', {})
        if not isinstance(payload, dict):
            raise ScriptError('%s.payLoad must be an object' % at)
        out.append({'at': item['at'], 'from': item.get('from', 'table'), 'tags': list(tags),
                    'payLoad': copy.deepcopy(payload)})
    return out


def steps(plan, at, instance):
    """The ('send', sender, body) steps of the hand's messages at the point, in script order."""
    for item in plan.get('tour', []):
        if item['at'] != at:
            continue
        payload = dict({'instance': instance}, **item['payLoad'])
        yield ('send', item['from'], {'tags': list(item['tags']), 'payLoad': payload})
