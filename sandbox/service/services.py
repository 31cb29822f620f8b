#!/usr/bin/python3
"""Runs the sandbox's game service (an XMPP component) and its HTTPS services in one event loop until
SIGTERM. sandbox/start writes the configuration file and waits for the ready file this writes once the
HTTPS port listens and the component is accepted by the XMPP server."""

import argparse
import asyncio
import json
import logging
import os
import signal
import ssl
import sys

from aiohttp import web

from game_service import GameService, keep_record
from https_service import HttpsServices
from recorder import Recorder
from world import World, load as load_world

EXIT_HTTPS_PORT_TAKEN = 3


async def run(config):
    game_records = Recorder(keep_record)
    game = GameService(config['gameDomain'], config['componentSecret'], config['componentPort'], game_records)
    if config['sandbox'].get('worldFile'):
        game.world = World(game, load_world(config['sandbox']['worldFile']))
    https = HttpsServices(game, game_records, config['controlToken'], config['sandbox'])

    tls = ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
    tls.load_cert_chain(config['certFile'], config['keyFile'])
    runner = web.AppRunner(https.make_app(), access_log=None, handle_signals=False)
    await runner.setup()
    try:
        await web.TCPSite(runner, '127.0.0.1', config['httpsPort'], ssl_context=tls).start()
    except OSError as error:
        logging.error('cannot listen on HTTPS port %d: %s', config['httpsPort'], error)
        await runner.cleanup()
        return EXIT_HTTPS_PORT_TAKEN

    stop = asyncio.Event()
    loop = asyncio.get_running_loop()
    for signum in (signal.SIGTERM, signal.SIGINT):
        loop.add_signal_handler(signum, stop.set)

    game.connect()
    await game.connected_event.wait()
    ready = config['readyFile']
    with open(ready + '.tmp', 'w') as out:
        out.write('ready\n')
    os.replace(ready + '.tmp', ready)
    logging.info('ready: HTTPS on 127.0.0.1:%d, component %s', config['httpsPort'], config['gameDomain'])

    await stop.wait()
    await game.close()
    await runner.cleanup()
    return 0


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument('--config', required=True, help='configuration written by sandbox/start')
    args = parser.parse_args()
    with open(args.config) as src:
        config = json.load(src)
    logging.basicConfig(level=logging.INFO, stream=sys.stderr, format='%(asctime)s %(name)s %(levelname)s %(message)s')
    logging.getLogger('slixmpp').setLevel(logging.WARNING)
    sys.exit(asyncio.run(run(config)))


if __name__ == '__main__':
    main()
