#!/usr/bin/env python3
"""Reads a screen dump of xwd (24 or 32 bits a pixel) without other modules.

  xwd_boxes.py png <dump> <png>
      writes the dump as a PNG picture, to be looked at.
  xwd_boxes.py box <dump> <background r,g,b> <text r,g,b>
      finds the area of the background colour and prints "left top width height lines gap edge":
      the number of bands of rows holding text colour inside it, the rows of background below the last
      band, and the number of grey pixels (a scroll bar's) in the area's rightmost three columns. Prints nothing when there is no such area.
  xwd_boxes.py lines <dump> <left> <top> <width> <height> <text r,g,b>
      prints the number of bands of rows holding text colour inside the given area of the screen.
"""
import struct
import sys
import zlib


class Dump:
    def __init__(self, path):
        data = open(path, "rb").read()
        fields = struct.unpack(">25I", data[:100])
        header_size, self.width, self.height = fields[0], fields[4], fields[5]
        byte_order, bits, self.line = fields[7], fields[11], fields[12]
        self.masks = fields[14:17]
        self.shifts = [(m & -m).bit_length() - 1 for m in self.masks]
        self.data = data[header_size + fields[19] * 12:]
        self.step = bits // 8
        self.order = "little" if byte_order == 0 else "big"

    def value(self, rgb):
        return sum(c << s for c, s in zip(rgb, self.shifts))

    def row(self, y):
        # The row's pixel values, each as the screen stores it.
        at = y * self.line
        raw = self.data[at: at + self.width * self.step]
        return [int.from_bytes(raw[i: i + self.step], self.order) for i in range(0, len(raw), self.step)]

    def rgb(self, v):
        return tuple((v & m) >> s for m, s in zip(self.masks, self.shifts))

    def needle(self, rgb):
        return self.value(rgb).to_bytes(self.step, self.order)


def write_png(path, width, height, rows):
    raw = b"".join(b"\0" + bytes(c for p in row for c in p) for row in rows)

    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))

    with open(path, "wb") as out:
        out.write(b"\x89PNG\r\n\x1a\n")
        out.write(chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)))
        out.write(chunk(b"IDAT", zlib.compress(raw, 6)))
        out.write(chunk(b"IEND", b""))


def colour(text):
    return tuple(int(v) for v in text.split(","))


def near(p, c):
    return all(abs(a - b) <= 24 for a, b in zip(p, c))


def background_box(dump, background):
    # The bounding rectangle of the pixels of exactly the background colour: no other control uses it.
    needle = dump.needle(background)
    value = dump.value(background)
    top = bottom = left = right = None
    for y in range(dump.height):
        at = y * dump.line
        raw = dump.data[at: at + dump.width * dump.step]
        if needle not in raw:
            continue
        row = dump.row(y)
        if value not in row:
            continue
        first = row.index(value)
        last = len(row) - 1 - row[::-1].index(value)
        top = y if top is None else top
        bottom = y
        left = first if left is None else min(left, first)
        right = last if right is None else max(right, last)
    if top is None or (bottom - top) * (right - left) < 400:
        return None
    return left, top, right - left + 1, bottom - top + 1


def text_bands(dump, left, top, w, h, text):
    # The number of bands of rows with text colour in the area, and the last such row.
    bands, in_band, last_text = 0, False, None
    for y in range(top, top + h):
        row = [dump.rgb(v) for v in dump.row(y)[left: left + w]]
        has_text = any(near(p, text) for p in row)
        if has_text and not in_band:
            bands += 1
        if has_text:
            last_text = y
        in_band = has_text
    return bands, last_text


def main():
    dump = Dump(sys.argv[2])
    if sys.argv[1] == "png":
        rows = [[dump.rgb(v) for v in dump.row(y)] for y in range(dump.height)]
        write_png(sys.argv[3], dump.width, dump.height, rows)
        return
    if sys.argv[1] == "lines":
        left, top, w, h = (int(v) for v in sys.argv[3:7])
        print(text_bands(dump, left, top, w, h, colour(sys.argv[7]))[0])
        return
    background, text = colour(sys.argv[3]), colour(sys.argv[4])
    box = background_box(dump, background)
    if not box:
        return
    left, top, w, h = box
    bands, last_text = text_bands(dump, left, top, w, h, text)
    gap = (top + h - 1 - last_text) if last_text is not None else h
    edge = 0
    for y in range(top, top + h):
        for p in [dump.rgb(v) for v in dump.row(y)[left + w - 3: left + w]]:
            # Grey, as a scroll bar is; the text's smoothed edges are blue.
            if p[0] > 64 and abs(p[2] - p[0]) < 24:
                edge += 1
    print(left, top, w, h, bands, gap, edge)


if __name__ == "__main__":
    main()
