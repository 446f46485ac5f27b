#!/usr/bin/env python3
# Repacks opaque RGBA pictures as RGB PNGs whose rows use only the Sub or Up filter, with
# the same pixels. Such files decode several times faster than Paeth-filtered RGBA, which
# matters for the large page backgrounds decoded at start-up. Run after MakeArtwork:
#
#   python3 RepackOpaque.py ../bitmaps/199.png ../bitmaps/206.png ../bitmaps/207.png ../bitmaps/208.png
import sys, zlib, struct
def chunks(data):
    pos = 8
    while pos < len(data):
        n, = struct.unpack('>I', data[pos:pos+4]); t = data[pos+4:pos+8]
        yield t, data[pos+8:pos+8+n]; pos += 12 + n
def decode(path):
    data = open(path, 'rb').read(); idat = b''
    for t, c in chunks(data):
        if t == b'IHDR': w, h, bd, ct, _, _, il = struct.unpack('>IIBBBBB', c)
        elif t == b'IDAT': idat += c
    assert bd == 8 and ct == 6 and il == 0, (bd, ct, il)
    raw = zlib.decompress(idat); bpp = 4; stride = w * bpp
    rows = []; prev = bytearray(stride); pos = 0
    for y in range(h):
        f = raw[pos]; line = bytearray(raw[pos+1:pos+1+stride]); pos += 1 + stride
        for x in range(stride):
            a = line[x-bpp] if x >= bpp else 0; b = prev[x]; c = prev[x-bpp] if x >= bpp else 0
            if f == 1: line[x] = (line[x] + a) & 255
            elif f == 2: line[x] = (line[x] + b) & 255
            elif f == 3: line[x] = (line[x] + ((a + b) >> 1)) & 255
            elif f == 4:
                p = a + b - c; pa, pb, pc = abs(p-a), abs(p-b), abs(p-c)
                line[x] = (line[x] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(line); prev = line
    return w, h, rows
def encode(path, w, h, rows):
    out = bytearray(); prev = bytearray(w * 3)
    for line in rows:
        assert all(v == 255 for v in line[3::4]), 'picture is not opaque'
        rgb = bytearray(w * 3); rgb[0::3] = line[0::4]; rgb[1::3] = line[1::4]; rgb[2::3] = line[2::4]
        sub = bytearray((rgb[x] - (rgb[x-3] if x >= 3 else 0)) & 255 for x in range(len(rgb)))
        up = bytearray((rgb[x] - prev[x]) & 255 for x in range(len(rgb)))
        cost = lambda r: sum(v if v < 128 else 256 - v for v in r)
        best = min(((cost(up), 2, up), (cost(sub), 1, sub)), key=lambda t: t[0])
        out += bytes([best[1]]) + best[2]; prev = rgb
    def chunk(t, c): return struct.pack('>I', len(c)) + t + c + struct.pack('>I', zlib.crc32(t + c))
    png = b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', w, h, 8, 2, 0, 0, 0))
    png += chunk(b'IDAT', zlib.compress(bytes(out), 9)) + chunk(b'IEND', b'')
    open(path, 'wb').write(png)
for p in sys.argv[1:]:
    w, h, rows = decode(p); encode(p, w, h, rows); print(p, 'ok')
