"""What a service received, in arrival order, with waiting until enough matching entries have arrived."""

import asyncio


class Recorder:
    def __init__(self, keep):
        # keep(record, filters) -> bool decides which records a query selects.
        self.records = []
        self._keep = keep
        self._changed = asyncio.Condition()
        self._seq = 0

    def add(self, record):
        # Synchronous, so that whoever records and then answers never yields in between and answers
        # keep the order of the requests; waiters are woken afterwards.
        self._seq += 1
        record['seq'] = self._seq
        self.records.append(record)
        asyncio.ensure_future(self._wake())

    async def _wake(self):
        async with self._changed:
            self._changed.notify_all()

    def select(self, filters):
        after = int(filters.get('after', 0))
        return [r for r in self.records if r['seq'] > after and self._keep(r, filters)]

    async def wait(self, filters, at_least, timeout):
        """The matching records once at least at_least of them are there, or whatever matched at timeout."""
        async def enough():
            async with self._changed:
                await self._changed.wait_for(lambda: len(self.select(filters)) >= at_least)
        try:
            await asyncio.wait_for(enough(), timeout)
        except asyncio.TimeoutError:
            pass
        return self.select(filters)

    def clear(self, filters):
        doomed = {r['seq'] for r in self.select(filters)}
        self.records = [r for r in self.records if r['seq'] not in doomed]
        return len(doomed)
