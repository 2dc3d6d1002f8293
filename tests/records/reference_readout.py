#!/usr/bin/env python3
"""A second reading of the readout data image, kept apart from the product's code.

Generates random data images (event logs of every entry type and firmware version, end
pointers below, inside and beyond the memory; day records with totals and the date
correction), has the product decode and export them (the dump helper) and compares the
result byte for byte with what this file computes on its own: the image after decoding
(event table and count), then the export header and rows, which carry every day date, day
total, event time and duration.

usage: reference_readout.py DUMP_HELPER WORK_DIR [CASES] [SEED]
"""
import datetime
import os
import random
import subprocess
import sys
import time

IMAGE_SIZE = 59492
RECORDS = 346           # image offset of terminal address 0x615A
LOG_LIMIT = 8190        # entries are read only below this offset
READ_CLOCK = 0x4000
CLOCK_READ = 0x4004
EVENT_COUNT = 0x4005
DATE_CORRECTION = 0x4007
VERSION = 0x4008
READ_TIME = 0x400A
EVENT_TABLE = 0x4100
TABLE_ROOM = (IMAGE_SIZE - EVENT_TABLE) // 8
DAY_SIZE = 62
DAY_ROOM = 126
DATE = 0xC8
STATES = {0x33: "U", 0x34: "Auto-U", 0x35: "Aus", 0x37: "Ein"}
NOW = 1765558800  # a fixed "now" for corrected readouts without a read time


def u16(img, at):
    return img[at] | img[at + 1] << 8


def to_local_time(packed):
    """The calendar time of a packed terminal value: half-days since 02.01.1970 in the high
    word, seconds of the half-day in the low word (surplus hours run into the next day)."""
    half_day, seconds = packed >> 16, packed & 0xFFFF
    day = datetime.date(1970, 1, 2) + datetime.timedelta(days=half_day // 2)
    hour = seconds // 3600 + (12 if half_day % 2 else 0)
    return int(time.mktime((day.year, day.month, day.day, hour, seconds % 3600 // 60, seconds % 60, 0, 0, -1)))


def strftime(fmt, t):
    return time.strftime(fmt, time.localtime(t)).encode("ascii")


def minutes(v):
    return b"%4d,%02d" % (v // 60, ((v % 60) * 100 + 30) // 60)


def key_count(img):
    n = img[19] - 2
    return 0 if n < 1 else min(n, 20)


def key_name(img, j):
    raw = bytes(img[35 + 15 * j: 50 + 15 * j])
    return raw.split(b"\0", 1)[0]


def ident(img):
    v = int.from_bytes(bytes(img[13:17]), "big")
    return v - (1 << 32) if v & 0x80000000 else v


def label(j):
    return b"F%02d " % (j + 1) if j < 19 else b"F20"


def decode(img):
    end = u16(img, 33) - 0x6000
    log = []
    off = RECORDS
    while off < end and off < LOG_LIMIT:
        log.append((img[off], u16(img, off + 1)))
        off += 3
    v14 = img[VERSION] == 1 and img[VERSION + 1] == 4

    carry = [0] * len(log)
    if v14:
        following = 0xFFFF
        running_carry = 0
        for i in reversed(range(len(log))):
            kind, value = log[i]
            if 1 <= kind <= 40 and value > following:
                running_carry += 1
            carry[i] = running_carry
            if kind == DATE:
                for j in range(i, len(log)):
                    carry[j] = 0
                running_carry = 0
                following = 0xFFFF
            else:
                following = value

    dates = [value for kind, value in log if kind == DATE]
    if dates:
        base = ((dates[0] - 1) * 65536) & 0xFFFFFFFF
    else:
        base = (int.from_bytes(bytes(img[READ_CLOCK:READ_CLOCK + 4]), "little") >> 16) * 65536
    shift = 0
    last_date = 0
    turns = 0
    seen_date = False
    open_event = None      # index in `events` of the running key event
    open_start = 0
    compare = None         # value of the previous key, key-change or state entry
    events = []            # [code, start, duration or None]

    def close(stamp):
        steps = ((stamp >> 16) - (open_start >> 16)) % 65536
        events[open_event][2] = (stamp - open_start - 22336 * steps) & 0xFFFFFF

    for i, (kind, value) in enumerate(log):
        if kind == DATE:
            turns = 0
            compare = None
            seen_date = True
            if shift == 0 and value < (last_date >> 16):
                shift = last_date
            last_date = value * 65536
            base = last_date
            continue
        timed = 1 <= kind <= 41 or kind in STATES
        if not timed:
            continue
        if open_event is not None and seen_date and compare is not None and value < compare:
            turns += 1
        compare = value
        stamp = (base + shift + value) & 0xFFFFFFFF
        if v14:
            stamp = (stamp - carry[i] * 65536 + turns * 65536) & 0xFFFFFFFF
        if kind in STATES:
            if open_event is not None:
                close(stamp)
            events.append([kind, stamp, 0])
            open_event = None
        elif kind <= 20:
            if open_event is not None:
                close(stamp)
            events.append([kind, stamp, None])
            open_event = len(events) - 1
            open_start = stamp
        elif open_event is not None:
            events[open_event][0] = kind - 20

    for k, (code, start, duration) in enumerate(events):
        at = EVENT_TABLE + 8 * k
        img[at] = code
        img[at + 1:at + 5] = start.to_bytes(4, "little")
        if duration is not None:
            img[at + 5:at + 8] = duration.to_bytes(3, "little")
    img[EVENT_COUNT:EVENT_COUNT + 2] = len(events).to_bytes(2, "little")


def day_count(img):
    if img[CLOCK_READ] == 0:
        return 0
    n = int((u16(img, 33) - 0x615A) / DAY_SIZE) + 1   # truncated toward zero
    return 0 if n < 1 else min(n, DAY_ROOM)


def day_date(img, k):
    n = day_count(img)
    if img[0] & 8 or n == 0:
        return b"00.00.00"
    if img[DATE_CORRECTION]:
        stored = int.from_bytes(bytes(img[READ_TIME:READ_TIME + 8]), "little", signed=True)
        t = (stored or NOW) - (n - 1) * 86400 + k * 86400
    elif n == 1:
        t = to_local_time(int.from_bytes(bytes(img[READ_CLOCK:READ_CLOCK + 4]), "little"))
    else:
        if k >= 1:
            v = u16(img, RECORDS + DAY_SIZE * k)
        else:
            v = (u16(img, RECORDS + DAY_SIZE) - 2) % 65536
        t = to_local_time((v or 1) * 65536)
    return strftime("%d.%m.%Y", t)


def day_total(img, k, j):
    b = RECORDS + DAY_SIZE * k + 2 + 3 * j
    high = img[b + 2]
    if k == 4 and j == 0 and high > 1:
        high = 0
    return img[b] + 256 * img[b + 1] + 65536 * high


def export(img):
    out = bytearray(b"Ident-Nummer\tF-Taste\tBenennung\tDatum\tUhrzeit\tDauer\n")
    who = b"%8d" % ident(img)
    if img[0] & 8:
        for k in range(min(u16(img, EVENT_COUNT), TABLE_ROOM)):
            at = EVENT_TABLE + 8 * k
            code = img[at]
            start = int.from_bytes(bytes(img[at + 1:at + 5]), "little")
            when = strftime("%d.%m.%Y\t%H:%M:%S", to_local_time(start))
            if 1 <= code <= 20:
                length = int.from_bytes(bytes(img[at + 5:at + 8]), "little")
                out += b"\t".join([who, label(code - 1), key_name(img, code - 1), when, minutes(length)]) + b"\n"
            else:
                out += who + b"\t" + STATES.get(code, "Unbek.").encode() + b"\t\t" + when + b"\t\n"
    else:
        for k in range(day_count(img)):
            date = day_date(img, k)
            for j in range(key_count(img)):
                out += b"%s\t%s\t%s\t%s\t\t%s\n" % (who, label(j), key_name(img, j), date, minutes(day_total(img, k, j)))
    return bytes(out)


# ----------------------------------------------------------------------------- generation

def random_names(rng, img):
    for j in range(20):
        length = rng.choice([0, 3, 8, 15, 15])
        name = bytes(rng.choice(b"ABCabc \xe4\xf6\xfc\xdf\x80\x9f-.") for _ in range(length))
        img[35 + 15 * j:35 + 15 * j + length] = name


def random_packed(rng):
    return rng.randrange(0x4000, 0x8000) << 16 | rng.randrange(43200)


def event_log(rng, img, case):
    img[0] = rng.choice([0x08, 0x0E, 0xFF])
    img[VERSION], img[VERSION + 1] = rng.choice([(1, 4), (1, 4), (1, 3), (2, 4), (1, 5), (0, 0)])
    entries = []
    half_day = rng.randrange(0x4000, 0x8000)
    second = rng.randrange(43200)
    style = case % 3
    for _ in range(rng.randrange(0, 2700)):
        pick = rng.random()
        if style == 0:
            # Anything at all: every type, any value.
            kind = rng.choice([DATE, 0x33, 0x34, 0x35, 0x36, 0x37, 0, 41, 42, 200, 255] + list(range(1, 41)))
            value = rng.randrange(65536) if rng.random() < 0.3 else rng.randrange(43200)
        else:
            # A running clock with turns, sometimes without a date entry, sometimes a date
            # going backwards.
            second += rng.randrange(0, 9000)
            if second >= 43200:
                second -= 43200
                half_day += 1
                if rng.random() < 0.7:
                    entries.append((DATE, half_day))
            if pick < 0.02:
                kind, value = DATE, (half_day - rng.randrange(1, 40)) if rng.random() < 0.5 else half_day
            elif pick < 0.45:
                kind, value = rng.randrange(1, 21), second
            elif pick < 0.65:
                kind, value = rng.randrange(21, 42), second
            elif pick < 0.9:
                kind, value = rng.choice([0x33, 0x34, 0x35, 0x37]), second
            else:
                kind, value = rng.choice([0, 0x36, 42, 0x99]), second
        entries.append((kind, value))
    entries = entries[:2700]
    for i, (kind, value) in enumerate(entries):
        off = RECORDS + 3 * i
        if off + 3 > 8192:
            break
        img[off] = kind
        img[off + 1:off + 3] = value.to_bytes(2, "little")
    where = rng.random()
    if where < 0.1:
        end = rng.randrange(0x6000, 0x615B)
    elif where < 0.2:
        end = rng.randrange(0x7FF0, 0x10000)
    else:
        end = 0x615A + 3 * len(entries) + rng.choice([0, 0, 0, 1, 2])
    img[33:35] = min(end, 0xFFFF).to_bytes(2, "little")
    # What an earlier decoding may have left behind in the table.
    for k in range(rng.randrange(0, 40)):
        img[EVENT_TABLE + rng.randrange(0, 3000 * 8)] = rng.randrange(256)


def day_records(rng, img, case):
    img[0] = rng.choice([0x00, 0x06, 0xF7])
    img[VERSION], img[VERSION + 1] = rng.choice([(1, 4), (1, 3)])
    days = rng.choice([1, 2, 3, 7, 60, 126, 127, 140])
    day = rng.randrange(1, 0x8000)
    for k in range(days):
        at = RECORDS + DAY_SIZE * k
        if at + DAY_SIZE > 8192:
            break
        img[at:at + 2] = (day if rng.random() < 0.95 else rng.choice([0, 1, 2, 0xFFFF])).to_bytes(2, "little")
        day += 2
        for j in range(20):
            v = rng.choice([0, rng.randrange(36000), rng.randrange(1 << 24)])
            img[at + 2 + 3 * j:at + 5 + 3 * j] = v.to_bytes(3, "little")
    where = rng.random()
    if where < 0.1:
        end = rng.randrange(0x6000, 0x615A)
    elif where < 0.2:
        end = rng.randrange(0x7F00, 0x10000)
    else:
        end = 0x615A + DAY_SIZE * (days - 1) + rng.randrange(0, DAY_SIZE)
    img[33:35] = end.to_bytes(2, "little")
    img[DATE_CORRECTION] = rng.choice([0, 0, 1, 7])
    if rng.random() < 0.5:
        img[READ_TIME:READ_TIME + 8] = rng.randrange(-10**6, 2 * 10**9).to_bytes(8, "little", signed=True)
    if case % 5 == 0:
        # An implausible terminal clock: 1970.
        img[READ_CLOCK:READ_CLOCK + 4] = rng.randrange(0, 700 << 16).to_bytes(4, "little")


def random_image(rng, case):
    img = bytearray(IMAGE_SIZE)
    img[13:17] = rng.choice([0, 1234, 99999999, 0xFFFFFFFF, rng.randrange(1 << 32)]).to_bytes(4, "big")
    img[19] = rng.choice([0, 1, 2, 3, 12, 22, 22, 23, 255])
    random_names(rng, img)
    img[READ_CLOCK:READ_CLOCK + 4] = random_packed(rng).to_bytes(4, "little")
    img[CLOCK_READ] = rng.choice([0, 1, 1, 1])
    if case % 2 == 0:
        event_log(rng, img, case // 2)
    else:
        day_records(rng, img, case // 2)
    return img


def worked_examples():
    """The two worked examples of the description, as images."""
    events = bytearray(IMAGE_SIZE)
    events[0] = 0x08
    events[RECORDS:RECORDS + 12] = bytes([0xC8, 0x20, 0x4E, 0x01, 0x10, 0x0E, 0x02, 0x20, 0x1C, 0x35, 0x28, 0x23])
    events[33:35] = (0x6166).to_bytes(2, "little")
    events[19] = 22
    days = bytearray(IMAGE_SIZE)
    days[33:35] = (0x6198).to_bytes(2, "little")
    days[CLOCK_READ] = 1
    days[RECORDS + DAY_SIZE:RECORDS + DAY_SIZE + 2] = (0x4E22).to_bytes(2, "little")
    days[19] = 4
    return [events, days]


def main():
    helper, work = sys.argv[1], sys.argv[2]
    cases = int(sys.argv[3]) if len(sys.argv) > 3 else 400
    seed = int(sys.argv[4]) if len(sys.argv) > 4 else 11
    os.makedirs(work, exist_ok=True)
    rng = random.Random(seed)
    images = worked_examples() + [random_image(rng, c) for c in range(cases)]
    paths = []
    for n, img in enumerate(images):
        path = os.path.join(work, "case%04d.hld" % n)
        with open(path, "wb") as f:
            f.write(img)
        paths.append(path)
    subprocess.run([helper, str(NOW)] + paths, check=True)

    # The worked examples, stated outright.
    ev = bytearray(images[0])
    decode(ev)
    assert u16(ev, EVENT_COUNT) == 3
    assert export(ev).split(b"\n")[1:4] == [
        b"       0\tF01 \t\t20.05.1997\t01:00:00\t  60,00",
        b"       0\tF02 \t\t20.05.1997\t02:00:00\t  30,00",
        b"       0\tAus\t\t20.05.1997\t02:30:00\t"], export(ev)
    assert day_count(images[1]) == 2
    assert [day_date(images[1], k) for k in (0, 1)] == [b"20.05.1997", b"21.05.1997"]

    failures = 0
    for n, img in enumerate(images):
        expected = bytearray(img)
        if expected[0] & 8:
            decode(expected)
        expected = bytes(expected) + export(expected)
        with open(paths[n] + ".out", "rb") as f:
            got = f.read()
        if got != expected:
            failures += 1
            first = next((i for i in range(min(len(got), len(expected))) if got[i] != expected[i]), None)
            print("case %d differs (%s) at byte %s: product %r, reference %r" % (
                n, "events" if img[0] & 8 else "days", first,
                got[first:first + 60] if first is not None else got[-60:],
                expected[first:first + 60] if first is not None else expected[-60:]))
            if failures > 5:
                break
    print("%d images compared, %d differ" % (len(images), failures))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
