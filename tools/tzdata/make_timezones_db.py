#!/usr/bin/python3
"""Writes the poker client's zone database ("ktvPokerAppTimeZonesDB") from the zic source text of the system's
zone data (Debian's tzdata: /usr/share/zoneinfo/tzdata.zi), as JSON that the definition parser reads:

    {"ktvPokerAppTimeZonesDB": {"timezones": {zone: [period, ...]}, "rules": {rule set: [rule, ...]}}}

A period is [abbreviation format with one "%s", rule set or "", standard offset in minutes, end in Unix seconds
(exclusive)]; a rule is [letters, saving in minutes, first year, last year, month 0-11, day (negative: last weekday),
weekday 0-6, minutes after midnight, last-weekday flag, weekday-on-or-after flag, time-is-UTC flag].

What the compact format cannot say is resolved here: wall-clock rule times become local standard time (the saving
in force before the change is subtracted), "std/dst" and "%z" abbreviations become rule sets of their own whose
letters are the whole abbreviation, fixed savings are folded into the standard offset, "<=" days become ">=" days,
periods that end before 1970 are left out and the last period ends at the end of the year 9999.

Usage: make_timezones_db.py [--input tzdata.zi] [--zones Zone,Zone,...] --output FILE
Python 3 standard library only.
"""

import argparse
import calendar
import json
import sys

LAST_END = 253402300799  # 9999-12-31 23:59:59 UTC; survives a trip through a double
MAX_YEAR = 9999
MIN_YEAR = -9999

MONTHS = ["ja", "f", "mar", "ap", "may", "jun", "jul", "au", "s", "o", "n", "d"]
MONTH_NAMES = ["january", "february", "march", "april", "may", "june", "july", "august", "september", "october",
               "november", "december"]
WEEKDAYS = ["su", "m", "tu", "w", "th", "f", "sa"]
WEEKDAY_NAMES = ["sunday", "monday", "tuesday", "wednesday", "thursday", "friday", "saturday"]


def unique_prefix(word, abbreviations, names):
    """The index of a month or weekday written as any prefix that the zic abbreviations allow."""
    w = word.lower()
    for i, name in enumerate(names):
        if name.startswith(w) and w.startswith(abbreviations[i]):
            return i
    raise ValueError("unknown name %r" % word)


def month_index(word):
    return unique_prefix(word, MONTHS, MONTH_NAMES)


def weekday_index(word):
    return unique_prefix(word, WEEKDAYS, WEEKDAY_NAMES)


def parse_duration(text):
    """Seconds of "[-]h[:m[:s]]"; "-" alone is 0."""
    if text in ("-", ""):
        return 0
    sign = -1 if text.startswith("-") else 1
    parts = text.lstrip("-").split(":")
    seconds = 0
    for i, part in enumerate(parts[:3]):
        seconds += int(float(part)) * (3600, 60, 1)[i]
    return sign * seconds


def minutes_toward_zero(seconds):
    return int(seconds / 60)


def parse_time(text):
    """Seconds after midnight and the kind: "w" wall, "s" standard, "u" UTC."""
    kind = "w"
    if text and text[-1] in "wsugz":
        kind = {"w": "w", "s": "s", "u": "u", "g": "u", "z": "u"}[text[-1]]
        text = text[:-1]
    return parse_duration(text), kind


def parse_day(text, month):
    """(month, day, weekday, last flag, on-or-after flag) of an ON field; "<=" becomes an on-or-after day."""
    if text.startswith("last"):
        return month, -1, weekday_index(text[4:]), True, False
    if ">=" in text:
        name, day = text.split(">=")
        return month, int(day), weekday_index(name), False, True
    if "<=" in text:
        name, day = text.split("<=")
        day = int(day) - 6
        if day < 1:
            month = (month - 1) % 12
            day += (31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31)[month]
        return month, day, weekday_index(name), False, True
    return month, int(text), 0, False, False


def days_from_civil(year, month, day):
    """Days since 1970-01-01; month 1-12, days beyond the month carry over."""
    year += (month - 1) // 12
    month = (month - 1) % 12 + 1
    return (calendar.timegm((year, month, 1, 0, 0, 0)) // 86400) + day - 1 if MIN_YEAR <= year <= MAX_YEAR + 2 \
        else 0


def weekday_of(days):
    return (days + 4) % 7


def rule_days(month, day, weekday, last, on_or_after, year):
    """Days since 1970 of a rule's change date in the year."""
    if day >= 0:
        days = days_from_civil(year, month + 1, day)
        if on_or_after:
            days += (weekday - weekday_of(days) + 7) % 7
        return days
    if last:
        last_day = days_from_civil(year, month + 2, 1) - 1
        return last_day - (weekday_of(last_day) - weekday + 7) % 7
    return days_from_civil(year, month + 1, 0)


class Rule:
    def __init__(self, fields):
        _, self.name, first, last, _, month, on, at, save, letters = fields[:10]
        self.first = MIN_YEAR if first.lower().startswith("mi") else int(first)
        if last.lower().startswith("o"):
            self.last = self.first
        elif last.lower().startswith("ma"):
            self.last = MAX_YEAR
        else:
            self.last = int(last)
        self.month, self.day, self.weekday, self.last_weekday, self.on_or_after = parse_day(on, month_index(month))
        self.at, self.at_kind = parse_time(at)
        self.save = parse_duration(save)
        self.letters = "" if letters == "-" else letters
        self.save_before = 0

    def date_days(self, year):
        return rule_days(self.month, self.day, self.weekday, self.last_weekday, self.on_or_after, year)

    def active(self, year):
        return self.first <= year <= self.last

    def std_minutes(self):
        """Time of day in minutes and the UTC flag, with wall time turned into local standard time."""
        if self.at_kind == "u":
            return minutes_toward_zero(self.at), True
        if self.at_kind == "s":
            return minutes_toward_zero(self.at), False
        return minutes_toward_zero(self.at - self.save_before), False


def set_savings_before(rules):
    """For each rule, the saving of the change that precedes it in a year where it applies."""
    for rule in rules:
        year = max(rule.first, 1970)
        if year > rule.last:
            year = rule.first
        changes = []
        for other in rules:
            for y in (year - 1, year):
                if other.active(y):
                    changes.append((other.date_days(y), other is rule and y == year, other))
        changes.sort(key=lambda c: c[0])
        before = 0
        for days, is_self, other in changes:
            if is_self:
                break
            before = other.save
        rule.save_before = before


def transitions(rules, std_offset, year_from, year_to):
    """(moment, saving, letters) of every change of the rule set in the years, sorted."""
    result = []
    for rule in rules:
        for year in range(max(year_from, rule.first), min(year_to, rule.last) + 1):
            minutes, utc = rule.std_minutes()
            moment = rule.date_days(year) * 86400 + minutes * 60 - (0 if utc else std_offset)
            result.append((moment, rule.save, rule.letters))
    result.sort(key=lambda t: t[0])
    return result


def saving_at(rules, std_offset, moment):
    """The saving in force at the moment (seconds), evaluated like the client does."""
    year = int(moment // (365.2425 * 86400)) + 1970
    changes = transitions(rules, std_offset, year - 1, year + 1)
    save = 0
    for t, s, _ in changes:
        if t <= moment:
            save = s
    return save


def offset_text(minutes):
    sign = "-" if minutes < 0 else "+"
    hours, mins = divmod(abs(minutes), 60)
    return "%s%02d" % (sign, hours) if mins == 0 else "%s%02d%02d" % (sign, hours, mins)


def resolve_abbreviation(fmt, letters, is_dst, total_minutes):
    if "/" in fmt:
        fmt = fmt.split("/")[1 if is_dst else 0]
    if "%z" in fmt:
        fmt = fmt.replace("%z", offset_text(total_minutes))
    return fmt.replace("%s", letters, 1)


class Period:
    def __init__(self, fields):
        self.std_offset = parse_duration(fields[0])
        self.rules = fields[1]
        self.format = fields[2]
        self.until = fields[3:]


def until_local_seconds(until):
    """Local seconds of an UNTIL field and its time kind; None for the last period."""
    if not until:
        return None, "w"
    year = int(until[0])
    month = month_index(until[1]) if len(until) > 1 else 0
    days = days_from_civil(year, month + 1, 1)
    if len(until) > 2:
        m, day, weekday, last, on_or_after = parse_day(until[2], month)
        days = rule_days(m, day, weekday, last, on_or_after, year)
    seconds, kind = parse_time(until[3]) if len(until) > 3 else (0, "w")
    return days * 86400 + seconds, kind


def read_source(path):
    rules, zones, links = {}, {}, []
    current = None
    with open(path, encoding="utf-8") as source:
        for line in source:
            line = line.split("#", 1)[0].strip()
            if not line:
                continue
            fields = line.split()
            kind = fields[0]
            if kind == "R":
                rules.setdefault(fields[1], []).append(Rule(fields))
                current = None
            elif kind == "Z":
                current = zones.setdefault(fields[1], [])
                current.append(Period(fields[2:]))
            elif kind == "L":
                links.append((fields[1], fields[2]))
                current = None
            elif current is not None:
                current.append(Period(fields))
    for rule_set in rules.values():
        set_savings_before(rule_set)
    return rules, zones, links


def is_rule_name(text):
    return text != "-" and not (text[0].isdigit() or text[0] == "-")


def build(rules, zones, links, wanted):
    out_zones, out_rules = {}, {}

    def rule_record(rule, letters):
        minutes, utc = rule.std_minutes()
        return [letters, minutes_toward_zero(rule.save), rule.first, rule.last, rule.month, rule.day, rule.weekday,
                minutes, rule.last_weekday, rule.on_or_after, utc]

    for name, periods in zones.items():
        if wanted and name not in wanted and not any(link == name for _, link in links):
            pass
        records = []
        for period in periods:
            std = minutes_toward_zero(period.std_offset)
            local, kind = until_local_seconds(period.until)
            rule_set = rules.get(period.rules, []) if is_rule_name(period.rules) else None
            if local is None:
                end = LAST_END
            elif kind == "u":
                end = local
            else:
                end = local - std * 60
                if kind == "w":
                    if rule_set is not None:
                        end -= saving_at(rule_set, std * 60, end - 1)
                    elif period.rules != "-":
                        end -= parse_duration(period.rules)
            if end < 0:
                continue
            fmt = period.format
            if rule_set is None:
                save = 0 if period.rules == "-" else minutes_toward_zero(parse_duration(period.rules))
                abbreviation = resolve_abbreviation(fmt, "", save != 0, std + save)
                records.append([abbreviation.replace("%", ""), "", std + save, end])
            elif "/" in fmt or "%z" in fmt:
                synthetic = "%s|%s|%d" % (period.rules, fmt, std)
                out_rules[synthetic] = [
                    rule_record(r, resolve_abbreviation(fmt, r.letters, r.save != 0,
                                                        std + minutes_toward_zero(r.save))) for r in rule_set]
                records.append(["%s", synthetic, std, end])
            else:
                out_rules[period.rules] = [rule_record(r, r.letters) for r in rule_set]
                records.append([fmt, period.rules, std, end])
        out_zones[name] = records
    for target, link in links:
        if target in out_zones and link not in out_zones:
            out_zones[link] = out_zones[target]
    if wanted:
        out_zones = {name: records for name, records in out_zones.items() if name in wanted}
        used = {record[1] for records in out_zones.values() for record in records}
        out_rules = {name: value for name, value in out_rules.items() if name in used}
    return {"timezones": out_zones, "rules": out_rules}


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--input", default="/usr/share/zoneinfo/tzdata.zi")
    parser.add_argument("--zones", default="", help="comma-separated zone names to keep (default: all)")
    parser.add_argument("--output", required=True)
    args = parser.parse_args(argv)
    rules, zones, links = read_source(args.input)
    wanted = {z for z in args.zones.split(",") if z}
    database = build(rules, zones, links, wanted)
    with open(args.output + ".tmp", "w", encoding="utf-8") as out:
        json.dump({"ktvPokerAppTimeZonesDB": database}, out, separators=(",", ":"), sort_keys=True)
    import os
    os.replace(args.output + ".tmp", args.output)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
