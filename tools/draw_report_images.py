#!/usr/bin/env python3
"""Draws the small pictures report pages name (buttons, bars, squares) into
resources/images. Run again only to change them; the files are kept in the tree."""
import struct, sys, zlib, os

GIFS = ["DATABASE_ADD", "DATABASE_REMOVE", "DELIVERY", "DICOM", "DOCUMENT_AUTOFORMAT_4", "DOWNLOAD_4", "EDIT_5",
        "INDEXMINUS", "INDEXPLUS", "INDEXTOPIC", "NHS_ARROWRIGHT", "NHS_DARROWDOWN", "NHS_DARROWUP", "NHS_WARNING",
        "PINKSQUARE", "PKI_LOGO", "PRINTER2", "REDSQUARE", "SAVE_AS", "SCHEDULE", "SENT", "SHARE", "SHARE_REMOVE",
        "TASK_2", "TOUCHSCREEN"]
PNGS = ["CLOSE", "FILE", "NHS_2BLUEBARMENUPIC", "NHS_2BLUEREVMENUPIC", "NHS_2DOUBLEBLUEBARMAINPIC",
        "NHS_2DOUBLEBLUEBARMENUPIC", "NHS_2STEELMENUPIC", "SILVERBAR", "TITLEBAR_BG"]


def colour(name):
    if name == "REDSQUARE": return (255, 0, 0)
    if name == "PINKSQUARE": return (255, 192, 203)
    h = zlib.crc32(name.encode())
    return (64 + (h & 0x7F), 64 + ((h >> 8) & 0x7F), 64 + ((h >> 16) & 0x7F))


def gif(w, h, fg, pixels):
    """Two-colour GIF; a clear code before every code-size step keeps the codes 3 bits wide."""
    out = b"GIF89a" + struct.pack("<HHBBB", w, h, 0x80, 0, 0) + bytes((255, 255, 255) + fg)
    out += b"," + struct.pack("<HHHHB", 0, 0, w, h, 0) + b"\x02"
    codes, bits = [], []
    for i, p in enumerate(pixels):
        if i % 4 == 0: codes.append(4)  # clear
        codes.append(p)
    codes.append(5)  # end
    acc, n, data = 0, 0, bytearray()
    for c in codes:
        acc |= c << n; n += 3
        while n >= 8: data.append(acc & 0xFF); acc >>= 8; n -= 8
    if n: data.append(acc & 0xFF)
    for i in range(0, len(data), 255):
        chunk = data[i:i + 255]; out += bytes((len(chunk),)) + chunk
    return out + b"\x00;"


def png(w, h, rows):
    def chunk(t, d): return struct.pack(">I", len(d)) + t + d + struct.pack(">I", zlib.crc32(t + d))
    raw = b"".join(b"\x00" + bytes(r) for r in rows)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 2, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def main(folder):
    os.makedirs(folder, exist_ok=True)
    for name in GIFS:
        w = h = 16
        pixels = [1 if (x in (0, w - 1) or y in (0, h - 1) or (4 <= x < 12 and 4 <= y < 12)) else 0
                  for y in range(h) for x in range(w)]
        if name.endswith("SQUARE"): pixels = [1] * (w * h)
        open(os.path.join(folder, name.lower() + ".gif"), "wb").write(gif(w, h, colour(name), pixels))
    for name in PNGS:
        c = colour(name)
        if name == "CLOSE":
            w = h = 16
            rows = [sum(((200, 0, 0) if x in (y, w - 1 - y) else (240, 240, 240) for x in range(w)), ()) for y in range(h)]
        else:
            w, h = 4, 24  # a bar drawn as a vertical gradient, stretched by the page
            rows = [sum((tuple(min(255, v + 4 * y) for v in c) for _ in range(w)), ()) for y in range(h)]
        open(os.path.join(folder, name.lower() + ".png"), "wb").write(png(w, h, rows))


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "resources", "images"))
