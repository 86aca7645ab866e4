#!/usr/bin/env python3
"""Writes src/korvo/strings/CharTableData.cpp, the packed character tables.

Reads UnicodeData.txt and DerivedAge.txt of the Unicode Character Database
and keeps the characters of Unicode 4.0 (Age 4.0 or less) below 0x2FA1E:
their simple lower-, upper- and title-case mappings as deltas and their
general category as a one-byte code.

The tables are cut into blocks (512 deltas, 128 categories); identical blocks
are stored once in a pool and an index gives each block's pool number. The
pools and indexes are run-length packed (see pack_run below, and unpackRun in
src/korvo/strings/CharTables.cpp, which must agree with it). The output is
unpacked again and checked against the tables before it is written.

Usage: tools/gen_char_tables.py [--ucd DIR] [--output FILE]
"""

import argparse
import os
import sys

LIMIT = 0x2FA1E
DELTA_BLOCK_SIZE = 512
CATEGORY_BLOCK_SIZE = 128
DELTA_INDEX_LENGTH = 382
CATEGORY_INDEX_LENGTH = 1525
MAX_AGE = (4, 0)
MIN_DELTA = -16384
MAX_DELTA = 16383

assert DELTA_INDEX_LENGTH * DELTA_BLOCK_SIZE >= LIMIT
assert (DELTA_INDEX_LENGTH - 1) * DELTA_BLOCK_SIZE < LIMIT
assert CATEGORY_INDEX_LENGTH * CATEGORY_BLOCK_SIZE >= LIMIT
assert (CATEGORY_INDEX_LENGTH - 1) * CATEGORY_BLOCK_SIZE < LIMIT

# Class in the high four bits, kind in the low four; Cn (unassigned) is 0.
CATEGORY_CODES = {
    "Lo": 0x10, "Lu": 0x11, "Ll": 0x12, "Lt": 0x13, "Lm": 0x14,
    "Mn": 0x21, "Mc": 0x22, "Me": 0x23,
    "Nl": 0x30, "No": 0x30, "Nd": 0x31,
    "Po": 0x40, "Pc": 0x41, "Pd": 0x42, "Ps": 0x43, "Pe": 0x44,
    "Pi": 0x45, "Pf": 0x46,
    "So": 0x50, "Sm": 0x51, "Sc": 0x52, "Sk": 0x53,
    "Zs": 0x61, "Zl": 0x62, "Zp": 0x63,
    "Cc": 0x71, "Cf": 0x72, "Cs": 0x73, "Co": 0x74,
}

# Fields of a UnicodeData.txt line.
FIELD_CODE = 0
FIELD_NAME = 1
FIELD_CATEGORY = 2
FIELD_UPPER = 12
FIELD_LOWER = 13
FIELD_TITLE = 14


def read_old_code_points(path):
    """One byte per code point of 0..0x10FFFF: 1 when its Age is <= 4.0."""
    old = bytearray(0x110000)
    with open(path, encoding="utf-8") as source:
        for line in source:
            line = line.split("#", 1)[0].strip()
            if not line:
                continue
            codes, age = (part.strip() for part in line.split(";"))
            version = tuple(int(number) for number in age.split("."))
            if version > MAX_AGE:
                continue
            first, _, last = codes.partition("..")
            first = int(first, 16)
            last = int(last, 16) if last else first
            old[first:last + 1] = b"\x01" * (last - first + 1)
    return old


class Tables:
    def __init__(self):
        self.lower = [0] * LIMIT
        self.upper = [0] * LIMIT
        self.title = [0] * LIMIT
        self.category = [0] * LIMIT
        self.dropped_mappings = []
        self.ranges = []


def read_unicode_data(path, old):
    tables = Tables()
    range_start = None
    with open(path, encoding="utf-8") as source:
        for line in source:
            fields = line.rstrip("\n").split(";")
            if len(fields) != 15:
                raise ValueError("unexpected line in %s: %r" % (path, line))
            code = int(fields[FIELD_CODE], 16)
            name = fields[FIELD_NAME]
            category = CATEGORY_CODES[fields[FIELD_CATEGORY]]
            if name.endswith(", First>"):
                range_start = (code, name)
                continue
            if name.endswith(", Last>"):
                first, first_name = range_start
                range_start = None
                if first_name[:-len(", First>")] != name[:-len(", Last>")]:
                    raise ValueError("unpaired range at %04X" % code)
                add_range(tables, first, code, category, old)
                continue
            if code >= LIMIT or not old[code]:
                continue
            tables.category[code] = category
            for field, table in ((FIELD_LOWER, tables.lower),
                                 (FIELD_UPPER, tables.upper),
                                 (FIELD_TITLE, tables.title)):
                if not fields[field]:
                    continue
                target = int(fields[field], 16)
                if not old[target]:
                    tables.dropped_mappings.append((code, field, target))
                    continue
                delta = target - code
                if not MIN_DELTA <= delta <= MAX_DELTA:
                    raise ValueError("delta %d of %04X does not fit 15 bits"
                                     % (delta, code))
                table[code] = delta
    if range_start is not None:
        raise ValueError("range at %04X has no end" % range_start[0])
    return tables


def add_range(tables, first, last, category, old):
    """A First/Last range carries its category at its two ends only; the end
    is the last code point of the run from First that 4.0 already had."""
    if first >= LIMIT or not old[first]:
        return
    end = first
    while end < last and old[end + 1]:
        end += 1
    if end >= LIMIT:
        raise ValueError("range %04X..%04X crosses the table limit"
                         % (first, end))
    tables.category[first] = category
    tables.category[end] = category
    tables.ranges.append((first, end))


def split_blocks(values, block_size, index_length, pool, pool_numbers):
    """Cuts values (padded with zeros) into blocks, adds new ones to the pool
    and returns the pool number of each block."""
    padded = values + [0] * (index_length * block_size - len(values))
    index = []
    for start in range(0, len(padded), block_size):
        block = tuple(padded[start:start + block_size])
        number = pool_numbers.get(block)
        if number is None:
            number = len(pool)
            pool.append(block)
            pool_numbers[block] = number
        index.append(number)
    return index


def make_pool(block_size):
    """An empty pool whose block 0 is all zeros, so that blocks without
    mappings or categories share the first pool block."""
    zero = (0,) * block_size
    return [zero], {zero: 0}


def pack_run(values, width):
    """Run-length packing, values of one or two bytes (high byte first).

    Marker m < 0x80: a single value (a byte value is m itself; a 16-bit
    value has m as its high byte and the low byte next). m in 0xC0..0xFF: a
    run of (m & 0x3F) + 1 values, then the value. m in 0x80..0xBF: a run of
    ((m & 0x3F) << 8 | next byte) + 65 values, then the value.
    """
    limit = 1 << (8 * width)
    out = bytearray()
    position = 0
    while position < len(values):
        value = values[position]
        if not 0 <= value < limit:
            raise ValueError("value %d does not fit %d byte(s)" % (value, width))
        run = 1
        while position + run < len(values) and values[position + run] == value:
            run += 1
        position += run
        value_bytes = value.to_bytes(width, "big")
        while run > 0:
            count = min(run, 16448)
            run -= count
            if count >= 65:
                extra = count - 65
                out += bytes((0x80 | extra >> 8, extra & 0xFF)) + value_bytes
            elif count == 1 and value_bytes[0] < 0x80:
                out += value_bytes
            else:
                out += bytes((0xC0 | (count - 1),)) + value_bytes
    return bytes(out)


def unpack_run(packed, width, size):
    """Mirror of unpackRun in CharTables.cpp; None on a malformed stream."""
    out = [0] * size
    position = 0
    i = 0
    while i < len(packed):
        if position >= size:
            return None
        marker = packed[i]
        i += 1
        if marker < 0x80:
            count = 1
            value_width = width - 1
        elif marker >= 0xC0:
            count = (marker & 0x3F) + 1
            value_width = width
        else:
            if i >= len(packed):
                return None
            count = (((marker & 0x3F) << 8) | packed[i]) + 65
            i += 1
            value_width = width
        if i + value_width > len(packed):
            return None
        if position + count > size:
            return None
        if marker < 0x80:
            value = int.from_bytes(bytes((marker,)) + packed[i:i + value_width],
                                   "big")
        else:
            value = int.from_bytes(packed[i:i + value_width], "big")
        i += value_width
        out[position:position + count] = [value] * count
        position += count
    return out if position == size else None


def to_stored_delta(delta):
    return delta & 0x7FFF


def from_stored_delta(value):
    value &= 0x7FFF
    return value - 0x8000 if value & 0x4000 else value


class Streams:
    """The six packed streams and what they unpack to."""

    def __init__(self, tables):
        delta_pool, delta_numbers = make_pool(DELTA_BLOCK_SIZE)
        self.lower_index = split_blocks(tables.lower, DELTA_BLOCK_SIZE,
                                        DELTA_INDEX_LENGTH, delta_pool,
                                        delta_numbers)
        self.upper_index = split_blocks(tables.upper, DELTA_BLOCK_SIZE,
                                        DELTA_INDEX_LENGTH, delta_pool,
                                        delta_numbers)
        self.title_index = split_blocks(tables.title, DELTA_BLOCK_SIZE,
                                        DELTA_INDEX_LENGTH, delta_pool,
                                        delta_numbers)
        category_pool, category_numbers = make_pool(CATEGORY_BLOCK_SIZE)
        self.category_index = split_blocks(tables.category,
                                           CATEGORY_BLOCK_SIZE,
                                           CATEGORY_INDEX_LENGTH,
                                           category_pool, category_numbers)
        if len(delta_pool) > 256 or len(category_pool) > 256:
            raise ValueError("a pool has more blocks than a byte can number")
        self.delta_block_count = len(delta_pool)
        self.category_block_count = len(category_pool)
        self.delta_pool = [to_stored_delta(delta)
                           for block in delta_pool for delta in block]
        self.category_pool = [code for block in category_pool for code in block]

        # (name, values, item width in bytes)
        self.unpacked = [
            ("packedCategoryPool", self.category_pool, 1),
            ("packedCategoryIndex", self.category_index, 1),
            ("packedLowerCaseIndex", self.lower_index, 1),
            ("packedUpperCaseIndex", self.upper_index, 1),
            ("packedTitleCaseIndex", self.title_index, 1),
            ("packedDeltaPool", self.delta_pool, 2),
        ]
        self.packed = {name: pack_run(values, width)
                       for name, values, width in self.unpacked}

    def verify(self, tables):
        """Unpacks every stream and rebuilds every table entry through the
        indexes, as the program does at start-up."""
        unpacked = {}
        for name, values, width in self.unpacked:
            result = unpack_run(self.packed[name], width, len(values))
            if result != values:
                raise AssertionError("%s does not unpack to its input" % name)
            unpacked[name] = result
        deltas = [from_stored_delta(value)
                  for value in unpacked["packedDeltaPool"]]
        categories = unpacked["packedCategoryPool"]
        for name, table in (("packedLowerCaseIndex", tables.lower),
                            ("packedUpperCaseIndex", tables.upper),
                            ("packedTitleCaseIndex", tables.title)):
            index = unpacked[name]
            for code in range(LIMIT):
                block = index[code // DELTA_BLOCK_SIZE]
                if deltas[block * DELTA_BLOCK_SIZE
                          + code % DELTA_BLOCK_SIZE] != table[code]:
                    raise AssertionError("%s is wrong at %04X" % (name, code))
        index = unpacked["packedCategoryIndex"]
        for code in range(LIMIT):
            block = index[code // CATEGORY_BLOCK_SIZE]
            if categories[block * CATEGORY_BLOCK_SIZE
                          + code % CATEGORY_BLOCK_SIZE] != tables.category[code]:
                raise AssertionError("category is wrong at %04X" % code)


def format_bytes(data, per_line=12):
    lines = []
    for start in range(0, len(data), per_line):
        chunk = data[start:start + per_line]
        lines.append("    " + " ".join("0x%02X," % byte for byte in chunk))
    return "\n".join(lines)


def write_source(path, streams):
    parts = [
        "// Generated by tools/gen_char_tables.py from the Unicode Character\n"
        "// Database (UnicodeData.txt, DerivedAge.txt): simple case mappings\n"
        "// and general categories of the characters of Unicode 4.0.\n"
        "// Do not edit; run the generator again instead.\n"
        "// clang-format off\n"
        "\n"
        "#include \"korvo/CharTables.h\"\n"
        "\n"
        "namespace korvo {\n"
        "\n"
        "namespace {\n"
        "\n"
        "constexpr size_t builtinDeltaBlockCount = %d;\n"
        "constexpr size_t builtinCategoryBlockCount = %d;\n"
        % (streams.delta_block_count, streams.category_block_count)
    ]
    for name, _, _ in streams.unpacked:
        data = streams.packed[name]
        parts.append("\nconst uint8_t %s[%d] = {\n%s\n};\n"
                     % (name, len(data), format_bytes(data)))
    parts.append(
        "\n"
        "}\n"
        "\n"
        "constinit const SPackedCharTables builtinCharTables = {\n"
        "    {packedCategoryPool, sizeof packedCategoryPool},\n"
        "    {packedCategoryIndex, sizeof packedCategoryIndex},\n"
        "    {packedLowerCaseIndex, sizeof packedLowerCaseIndex},\n"
        "    {packedUpperCaseIndex, sizeof packedUpperCaseIndex},\n"
        "    {packedTitleCaseIndex, sizeof packedTitleCaseIndex},\n"
        "    {packedDeltaPool, sizeof packedDeltaPool},\n"
        "    builtinDeltaBlockCount,\n"
        "    builtinCategoryBlockCount,\n"
        "};\n"
        "\n"
        "}\n")
    with open(path, "w", encoding="utf-8", newline="\n") as target:
        target.write("".join(parts))


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    parser = argparse.ArgumentParser(description=__doc__.split("\n", 1)[0])
    parser.add_argument("--ucd", default="/usr/share/unicode",
                        help="folder holding UnicodeData.txt and DerivedAge.txt")
    parser.add_argument("--output",
                        default=os.path.join(root, "src", "korvo", "strings",
                                             "CharTableData.cpp"))
    arguments = parser.parse_args()

    old = read_old_code_points(os.path.join(arguments.ucd, "DerivedAge.txt"))
    tables = read_unicode_data(os.path.join(arguments.ucd, "UnicodeData.txt"),
                               old)
    streams = Streams(tables)
    streams.verify(tables)
    write_source(arguments.output, streams)

    print("delta blocks: %d (%d values)"
          % (streams.delta_block_count, len(streams.delta_pool)))
    print("category blocks: %d (%d bytes)"
          % (streams.category_block_count, len(streams.category_pool)))
    total = 0
    for name, values, _ in streams.unpacked:
        size = len(streams.packed[name])
        total += size
        print("%-21s %5d bytes packed, %5d items" % (name, size, len(values)))
    print("%-21s %5d bytes packed" % ("total", total))
    print("mappings dropped (target after 4.0): %d"
          % len(tables.dropped_mappings))
    print("ranges: " + ", ".join("%04X..%04X" % pair for pair in tables.ranges))
    return 0


if __name__ == "__main__":
    sys.exit(main())
