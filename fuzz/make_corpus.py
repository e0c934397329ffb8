#!/usr/bin/env python3
# Writes the seed corpus of the fuzz targets: a few whole and damaged files of each of the game's
# three formats, made byte by byte here. Run it again after changing it; its output is committed.
import math
import os
import shutil
import struct

HERE = os.path.dirname(os.path.abspath(__file__))
CORPUS = os.path.join(HERE, "corpus")

DATE = b"05.12.2026 23:44"
BUILT_IN = [(b"Zazu", 10000, 10), (b"Vozu", 8000, 8), (b"Dodar", 7000, 7), (b"Rirav", 6000, 6),
            (b"Dizu", 5000, 6), (b"Veviz", 4000, 6), (b"Vozod", 3000, 5), (b"Daviv", 2000, 4),
            (b"Revu", 1000, 3), (b"Veruv", 500, 1)]


def record(name, points, level, date=DATE):
    return (struct.pack("<H", len(name)) + name + struct.pack("<ih", points, level)
            + struct.pack("<H", len(date)) + date)


def table(entries):
    return b"".join(record(*entry) for entry in entries)


def days(year, month, day, hour, minute, second):
    # Days since 30 December 1899 with the time of day as the fraction, computed as the game
    # does: whole days plus seconds over 86400.
    import datetime
    whole = (datetime.date(year, month, day) - datetime.date(1899, 12, 30)).days
    return float(whole) + float(hour * 3600 + minute * 60 + second) / 86400.0


def saved(points, level_number, levels_left, last_slot, stamp, sounds, tag=7):
    return struct.pack("<ihhhHdh", points, level_number, levels_left, last_slot, tag, stamp, sounds)


def hall_of_fame():
    whole = table(BUILT_IN)
    yield "built_in", whole
    # Names and dates with the code page's own letters, the bytes it leaves undefined, negative
    # numbers and an empty date: all valid.
    odd = list(BUILT_IN)
    odd[0] = (b"J\xe4rvinen \xd6\xf6", 168000, 35, DATE)
    odd[3] = (b"\x81\x8d\x8f\x90\x9d\x80\x00\x1a", 6000, 6, b"")
    odd[9] = (b"Miinus", -5, -1, b"\xff" * 3)
    yield "odd_but_valid", table(odd)
    yield "longer_old_file", whole + b"left over from a longer file"
    zero_points = list(BUILT_IN)
    zero_points[2] = (b"Dodar", 0, 7)
    yield "third_has_zero_points", table(zero_points)
    empty_name = list(BUILT_IN)
    empty_name[9] = (b"", 500, 1)
    yield "tenth_has_empty_name", table(empty_name)
    zero_level = list(BUILT_IN)
    zero_level[5] = (b"Veviz", 4000, 0)
    yield "sixth_has_zero_level", table(zero_level)
    yield "cut_in_seventh", whole[:200]
    yield "nine_records", table(BUILT_IN[:9])
    yield "name_longer_than_file", struct.pack("<H", 0xFFFF) + b"Zazu"
    yield "empty", b""


def settings():
    yield "on", b"\xff\xff"
    yield "off", b"\x00\x00"
    yield "one", b"\x01\x00"
    yield "longer", b"\xff\xff\x12\x34\x56"
    yield "one_byte", b"\xff"
    yield "empty", b""


def saved_game():
    # The first byte steers the run: bits 0-1 the file's time (0 as written, 1 set to the
    # stamp, 2 set to the stamp and the stamp made to follow), bit 2 the hidden mark.
    stamp = days(2026, 12, 5, 23, 44, 0)
    yield "level_1_loads", b"\x05" + saved(0, 0, 2, 1, stamp, -1)
    yield "level_13_loads", b"\x01" + saved(33000, 12, 2, 4, days(2027, 1, 2, 3, 4, 5), 0)
    yield "level_35_loads", b"\x05" + saved(150000, 34, 1, 7, stamp, 0)
    yield "level_2_changed_later", b"\x04" + saved(640, 1, 1, 1, stamp, -1)
    yield "stamp_follows", b"\x06" + saved(2000, 3, 2, 2, 46361.123456, -1)
    yield "counters_untied", b"\x01" + saved(500, 9, 3, 2, stamp, 0)
    yield "slots_out_of_range", b"\x01" + saved(500, 40, 1, 9, stamp, 0)
    yield "negative_points", b"\x01" + saved(-1, 0, 2, 1, stamp, 0)
    yield "not_a_date", b"\x01" + saved(0, 0, 2, 1, stamp, -1, tag=5)
    yield "not_a_number", b"\x02" + saved(0, 0, 2, 1, math.nan, 0)
    yield "far_future", b"\x01" + saved(0, 0, 2, 1, 1e300, 0)
    yield "longer", b"\x01" + saved(0, 0, 2, 1, stamp, -1) + b"\x00\x01\x02"
    yield "short", b"\x01" + saved(0, 0, 2, 1, stamp, -1)[:21]
    yield "empty", b"\x00"


def main():
    for target, files in (("fuzz_hall_of_fame", hall_of_fame()), ("fuzz_settings", settings()),
                          ("fuzz_saved_game", saved_game())):
        folder = os.path.join(CORPUS, target)
        shutil.rmtree(folder, ignore_errors=True)
        os.makedirs(folder)
        for name, content in files:
            with open(os.path.join(folder, name), "wb") as out:
                out.write(content)


if __name__ == "__main__":
    main()
