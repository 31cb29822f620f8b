"""The body of a web service request that a sandbox player makes with its token: a JSON object whose "playerid" and
"ketratoken" are the XMPP user name and password of one of the sandbox's players. Shared by the services that
answer such requests (leaderboards, casino games)."""

import json
import secrets


def error(code, status=200):
    return {'status': status, 'json': {'status': 'error', 'errorcode': code}}


def player_body(request, sandbox):
    """The request's body, or None and the error answer: a 400 "BAD_REQUEST" for a body that is not such an object,
    "INVALID_TOKEN" for a pair that is no sandbox player's."""
    try:
        body = json.loads(request['body'])
    except ValueError:
        return None, error('BAD_REQUEST', 400)
    if not isinstance(body, dict) or not all(isinstance(body.get(key), str) and body[key]
                                             for key in ('playerid', 'ketratoken')):
        return None, error('BAD_REQUEST', 400)
    if not any(user['username'] == body['playerid'] and secrets.compare_digest(user['password'], body['ketratoken'])
               for user in sandbox['users']):
        return None, error('INVALID_TOKEN')
    return body, None
