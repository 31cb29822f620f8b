"""The route table of the sandbox's HTTPS services: what the operator's configuration, token and other
services answer. Work that needs a document adds an entry here; tests add their own at run time through
the control interface (POST /_sandbox/http/routes), and those take precedence over this table.

Each entry is a dict:
  method   "GET", "POST", ... or "*" (default "GET"); a "GET" route answers HEAD too, without the body
  path     the exact path, without the query ("/capi/1.0/poker/clientconfig/getconfig"), or
  prefix   a path prefix: every path beginning with it matches ("/contentval/")
  status   HTTP status (default 200)
  headers  extra response headers, name -> text
  and one of
  json     any JSON value, sent compactly as application/json
  body     text, sent exactly as given (text/plain unless headers say otherwise)
  dir      (with a prefix) an absolute folder whose file below it, the rest of the path, is sent as "file" is
  file     an absolute file path whose bytes are sent, with range requests (206; 416 past the end); a
           missing file answers 404
  handler  (table entries only) a function handler(request, sandbox) -> dict with status, headers and
           json, body or file, where request is the recorded request (method, path, query, headers, body) and
           sandbox the sandbox's description (ports, accounts, service addresses; see sandbox/start)
  delayMs  milliseconds to wait before answering
"""

import os

import casino_route
import handhistory_route
import leaderboard_route
import realitycheck_route
import settings_route
import startup_routes
import token_route

ROUTES = [] + token_route.ROUTES + settings_route.ROUTES + startup_routes.ROUTES
ROUTES += handhistory_route.ROUTES
ROUTES += leaderboard_route.ROUTES
ROUTES += casino_route.ROUTES
ROUTES += realitycheck_route.ROUTES

# The reachability address of the client's default operator profile: any method, no body needed.
ROUTES += [{'method': '*', 'path': '/ping', 'body': 'ok'}]

# The browser's test pages (sandbox/web/): a fixed folder, served below "/web/".
ROUTES += [{'prefix': '/web/', 'dir': os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))), 'web')}]
