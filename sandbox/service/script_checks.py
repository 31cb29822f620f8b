"""Checks every part of the game service shares: the error a script that cannot be carried out raises, text that
an XMPP body can carry, and how a rule's JID pattern matches an address."""

import re

# Characters XML 1.0 cannot carry; a body holding one would make the server close the component's stream.
_XML_INVALID = re.compile('[\x00-\x08\x0b\x0c\x0e-\x1f\ud800-\udfff\ufffe\uffff]')


class ScriptError(ValueError):
    """A rule, push or drop that cannot be carried out as written."""


def _text(value, what):
    if not isinstance(value, str):
        raise ScriptError('%s must be a string' % what)
    if _XML_INVALID.search(value):
        raise ScriptError('%s holds a character XML cannot carry' % what)
    return value


def jid_matches(pattern, value):
    """A full JID must match exactly; a bare JID or a bare local part matches any resource."""
    if not pattern:
        return True
    if pattern == value:
        return True
    bare = value.split('/', 1)[0]
    return pattern == bare or ('@' not in pattern and pattern == bare.split('@', 1)[0])
