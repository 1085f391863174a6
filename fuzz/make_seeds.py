#!/usr/bin/python3
"""Writes the seeds of the fuzz targets whose inputs are made by tools: small tagged audio files of every
format the tag library reads (ffmpeg, flac, lame, oggenc, mutagen), Lyrics3 tags, ISO images (genisoimage),
burner project files, drive replies and the record files. Run from the repository root:

    fuzz/make_seeds.py            (writes the seeds of every target named below)
    fuzz/make_seeds.py cddb cdtext  (only those targets' seeds)

Each seed stays a few KB: a twentieth of a second of 8 kHz mono sound.
"""
import base64
import os
import struct
import subprocess
import tempfile

from mutagen.apev2 import APEv2
from mutagen.flac import FLAC, Picture
from mutagen.id3 import ID3, TIT2

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "seeds")
TMP = tempfile.mkdtemp(prefix="sonavi-seeds-")
TONE = ["-f", "lavfi", "-i", "sine=frequency=440:duration=0.05:sample_rate=8000", "-ac", "1"]


def out(target, name, data):
    folder = os.path.join(ROOT, target)
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, name), "wb") as f:
        f.write(data)


def run(*args):
    subprocess.run(args, check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


def ffmpeg(name, *codec):
    path = os.path.join(TMP, name)
    run("ffmpeg", "-y", "-loglevel", "error", *TONE, *codec, "-metadata", "title=Grüße", "-metadata",
        "artist=Die Band", "-metadata", "album=Platte", path)
    return path


def read(path):
    with open(path, "rb") as f:
        return f.read()


def mp3():
    wav = ffmpeg("tone.wav", "-c:a", "pcm_s16le")
    path = os.path.join(TMP, "tone.mp3")
    run("lame", "--quiet", "-b", "8", "-m", "m", wav, path)
    return read(path)


def id3v1(title=b"Titel", artist=b"Interpret"):
    pad = lambda b, n: b[:n].ljust(n, b"\0")
    return b"TAG" + pad(title, 30) + pad(artist, 30) + pad(b"Album", 30) + b"2001" + pad(b"Kommentar", 28) + b"\0\x07\x11"


def ape_tag(items):
    body = b""
    for key, value in items:
        body += struct.pack("<II", len(value), 0) + key + b"\0" + value
    footer = lambda flags: b"APETAGEX" + struct.pack("<IIII", 2000, len(body) + 32, len(items), flags) + b"\0" * 8
    return footer(0xA0000000) + body + footer(0x80000000)


def lyrics3v2(fields):
    body = b"LYRICSBEGIN" + b"".join(key + b"%05d" % len(value) + value for key, value in fields)
    return body + b"%06d" % len(body) + b"LYRICS200"


def tagsave():
    out("tagsave", "tone.m4a", read(ffmpeg("tone.m4a", "-c:a", "aac", "-b:a", "8k")))
    out("tagsave", "tone.wma", read(ffmpeg("tone.wma", "-c:a", "wmav2", "-b:a", "24k")))
    out("tagsave", "tone.ogg", read(ffmpeg("tone.ogg", "-c:a", "libvorbis", "-q:a", "0")))
    flac = ffmpeg("tone.flac", "-c:a", "flac")
    tagged = FLAC(flac)
    picture = Picture()
    picture.type, picture.mime, picture.data = 3, "image/png", b"\x89PNG\r\n\x1a\n" + b"\0" * 24
    tagged.add_picture(picture)
    tagged.save(padding=lambda info: 64)
    out("tagsave", "tone.flac", read(flac))
    # A FLAC file behind an ID3v2 tag, as some taggers leave it.
    id3 = os.path.join(TMP, "tag.id3")
    open(id3, "wb").close()
    tags = ID3()
    tags.add(TIT2(encoding=3, text="Vorne"))
    tags.save(id3, padding=lambda info: 0)
    out("tagsave", "id3-tone.flac", read(id3) + read(flac))
    # MPEG with an APE tag (and ID3v1 behind it).
    ape = os.path.join(TMP, "ape.mp3")
    with open(ape, "wb") as f:
        f.write(mp3())
    apetag = APEv2()
    apetag["Title"], apetag["Artist"], apetag["Year"] = "Grüße", "Die Band", "2001"
    apetag.save(ape)
    out("tagsave", "ape.mp3", read(ape) + id3v1())
    # WAV with an INFO list, a DISP chunk and a cart chunk.
    out("tagsave", "info.wav", wav_file())
    id3v2_saves()


def synchsafe(n):
    return bytes([(n >> 21) & 0x7F, (n >> 14) & 0x7F, (n >> 7) & 0x7F, n & 0x7F])


def id3v2_tag(version, frames, flags=0):
    """An ID3v2 tag of the version byte around the frames (2.3 or 2.4 layout, each a (id, body) pair)."""
    body = b""
    for fid, data in frames:
        size = struct.pack(">I", len(data)) if version == 3 else synchsafe(len(data))
        body += fid + size + b"\0\0" + data
    body += b"\0" * 32
    return b"ID3" + bytes([version, 0, flags]) + synchsafe(len(body)) + body


def id3v2_saves():
    """MPEG files whose ID3v2 tags a year edit or any save once got wrong."""
    audio = mp3()
    # A 2.4 tag with a full recording date and an original date, as eyeD3 and mutagen write them.
    out("tagsave", "id3v2-full-dates-24.mp3", id3v2_tag(4, [(b"TIT2", b"\3Titel"), (b"TDRC", b"\x032001-05-12"),
                                                            (b"TDOR", b"\x031998-03-01")]) + audio)
    # A 2.3 header flagged with an extended header that it lacks: the frames follow the header.
    out("tagsave", "id3v2-extended-flag-without-header.mp3",
        id3v2_tag(3, [(b"TIT2", b"\0Alt"), (b"TPE1", b"\x30K\xfcnstler")], flags=0x40) + audio)
    # A 2.4 tag holding the date under TRDC, which TagLib reads as TDRC.
    out("tagsave", "id3v2-trdc-in-24.mp3", id3v2_tag(4, [(b"TRDC", b"\x002001"), (b"TALB", b"\0A")]) + audio)


def ogg_crc(data):
    crc = 0
    for byte in data:
        crc ^= byte << 24
        for _ in range(8):
            crc = ((crc << 1) ^ 0x04C11DB7 if crc & 0x80000000 else crc << 1) & 0xFFFFFFFF
    return crc


def ogg_page(flags, sequence, lacing, data):
    head = b"OggS\0" + bytes([flags]) + struct.pack("<QIII", 0, 0x50A0, sequence, 0) + bytes([len(lacing)]) + bytes(lacing)
    page = head + data
    return page[:22] + struct.pack("<I", ogg_crc(page)) + page[26:]


def long_comment_ogg(ident, comment_start, size):
    """An Ogg file whose comment packet (the second) runs over size bytes of pages."""
    pages = [ogg_page(2, 0, [len(ident)], ident)]
    packet = comment_start + b"\0" * (size - len(comment_start))
    done, sequence = 0, 1
    while done < len(packet):
        part = packet[done:done + 255 * 255]
        lacing = [255] * (len(part) // 255) + ([len(part) % 255] if len(part) < 255 * 255 else [])
        pages.append(ogg_page(1 if done else 0, sequence, lacing, part))
        done, sequence = done + len(part), sequence + 1
    return b"".join(pages) + ogg_page(4, sequence, [1], b"\0")


def damaged_then_zeros():
    """Frames without a frame count whose second frame holds a Xing mark, then more zeros than the tag reading's look
    for the last frame passes (2 MiB), then an ID3v1 tag: a damaged stream before a preallocated file's zeros."""
    wav = os.path.join(TMP, "two-seconds.wav")
    run("ffmpeg", "-y", "-loglevel", "error", "-f", "lavfi", "-i", "sine=frequency=440:duration=2:sample_rate=8000",
        "-ac", "1", wav)
    path = os.path.join(TMP, "plain.mp3")
    run("lame", "--quiet", "-t", "-b", "8", "-m", "m", wav, path)
    frames = bytearray(read(path))
    frames[100:116] = b"Xing" + struct.pack(">III", 15, 1000, 100000)
    return bytes(frames) + b"\0" * ((2 << 20) + 4096) + id3v1()


def hostile_tags():
    """Small versions of the headers that claim more than a file holds: their shapes, not their sizes."""
    def seed(name, data):
        for target in ("tags", "tagsave"):
            out(target, name, data)

    audio = mp3()
    flac = read(ffmpeg("plain.flac", "-c:a", "flac"))
    # Stream information, then 3000 empty padding blocks before the tone's own blocks.
    info = b"\0" + flac[5:42]
    seed("flac-empty-padding-blocks", flac[:4] + info + b"\x01\0\0\0" * 3000 + flac[42:])
    # A comment field whose length takes a 32-bit position back onto the picture field before it.
    mime, image = b"image/png", b"\x89PNG\r\n\x1a\n" + b"\0" * 4000
    picture = struct.pack(">II", 3, len(mime)) + mime + struct.pack(">IIIIII", 0, 16, 12, 24, 0, len(image)) + image
    field = b"METADATA_BLOCK_PICTURE=" + base64.b64encode(picture)
    second = 12 + len(field)
    comment = struct.pack("<III", 0, (second - 4) // 4, len(field)) + field + struct.pack("<I", (1 << 32) + 4 - second)
    seed("flac-comment-field-wraps", flac[:4] + info + b"\x04" + len(comment).to_bytes(3, "big") + comment + flac[42:])
    # An APE footer that claims all behind the sound, and a million items.
    rest = 64 * 1024
    footer = b"APETAGEX" + struct.pack("<IIII", 2000, rest + 32, 1000000, 0) + b"\0" * 8
    seed("ape-claims-the-rest.mp3", audio + b"\0" * rest + footer)
    seed("mpeg-damaged-then-zeros.mp3", damaged_then_zeros())
    opus_head = b"OpusHead" + struct.pack("<BBHIhB", 1, 2, 312, 48000, 0, 0)
    seed("opustags-long.ogg", long_comment_ogg(opus_head, b"OpusTags" + struct.pack("<III", 0, 1, 140000), 140000))
    vorbis_id = b"\x01vorbis" + struct.pack("<IBIiiiBB", 0, 2, 44100, 0, 128000, 0, 0xB8, 1)
    seed("vorbis-comment-long.ogg",
        long_comment_ogg(vorbis_id, b"\x03vorbis" + struct.pack("<III", 0, 1, 140000), 140000))


def chunk(cid, data):
    return cid + struct.pack("<I", len(data)) + data + (b"\0" if len(data) % 2 else b"")


def wav_file():
    samples = b"".join(struct.pack("<h", (i * 997) % 4000 - 2000) for i in range(200))
    fmt = struct.pack("<HHIIHH", 1, 1, 8000, 16000, 2, 16)
    info = b"INFO" + chunk(b"INAM", b"Gr\xfc\xdfe\0") + chunk(b"IART", b"Die Band\0") + chunk(b"ICMT", b"Kommentar\0")
    cart = b"0101" + b"Cart Titel".ljust(64, b"\0") + b"Cart Artist".ljust(64, b"\0") + b"\0" * (2048 - 132)
    disp = struct.pack("<I", 1) + b"Anzeige\0"
    body = b"WAVE" + chunk(b"fmt ", fmt) + chunk(b"LIST", info) + chunk(b"DISP", disp) + chunk(b"cart", cart[:512]) \
        + chunk(b"data", samples)
    return b"RIFF" + struct.pack("<I", len(body)) + body


def lyrics3():
    audio = mp3()
    fields = [(b"IND", b"11"), (b"ETT", b"Gr\xfc\xdfe"), (b"EAR", b"Die Band"), (b"LYR", b"[00:01]Zeile\r\nZwei")]
    out("lyrics3", "v2.mp3", audio + lyrics3v2(fields) + id3v1())
    out("lyrics3", "v1.mp3", audio + b"LYRICSBEGIN" + b"Eine Zeile\r\nNoch eine" + b"LYRICSEND" + id3v1())
    out("lyrics3", "v2-ape.mp3", audio + lyrics3v2(fields) + ape_tag([(b"Title", b"Ape")]) + id3v1())
    out("lyrics3", "plain.mp3", audio + id3v1())


def iso():
    tree = os.path.join(TMP, "tree")
    for folder in ("MUSIK/ROCK", "MUSIK/POP", "LEER"):
        os.makedirs(os.path.join(tree, folder), exist_ok=True)
    for name, data in (("LIESMICH.TXT", b"Hallo\n"), ("MUSIK/ROCK/A.MP3", b"\xff\xfb" + b"a" * 3000),
                       ("MUSIK/POP/B.TXT", b"b" * 10)):
        with open(os.path.join(tree, name), "wb") as f:
            f.write(data)
    for name, flags in (("plain", []), ("rock-ridge", ["-R"])):
        image = os.path.join(TMP, name + ".iso")
        run("genisoimage", "-quiet", "-V", "SONAVI", "-no-pad", *flags, "-o", image, tree)
        # The target puts the sixteen system sectors back; the trailing empty sectors carry nothing.
        out("iso", name + ".bin", read(image)[16 * 2048:].rstrip(b"\0"))


def isoproject():
    def block(entries):
        data = b"\xff".join(entries)
        return struct.pack("<ii", len(entries), len(data)) + data

    dirs = [b"\0\\", b"MUSIK\0\\", b"ROCK\0\\MUSIK\\", "GRÜSSE\0\\".encode()]
    files = [b"a.mp3\0\\MUSIK\\ROCK\\\0/home/dj/Musik/\0" + b"4096", b"liesmich.txt\0\\\0/tmp/\0" + b"12"]
    out("isoproject", "project.vxp", b"ISO9660" + block(dirs) + block(files))
    out("isoproject", "empty.vxp", b"ISO9660" + block([b"\0\\"]) + struct.pack("<ii", 0, 0))


def mmc():
    def reply(data, status=0, sense=b""):
        return bytes([1 | (2 if status else 0), len(sense)]) + sense + struct.pack("<H", len(data)) + data

    inquiry = bytes([5, 0x80, 0, 0x32, 31, 0, 0, 0]) + b"SONAVI  " + b"Brenner DVD-RW  " + b"1.00"
    disc_info = bytes([0, 32, 0x0E, 1, 1, 1, 1, 0x20, 0, 0, 0, 0, 0, 0, 0, 0]) + bytes([0, 0x61, 0x18, 0]) \
        + bytes([0, 0x4F, 0x3B, 0x4A]) + bytes(12)
    page_2a = bytes([0, 40, 0, 0, 0, 0, 0, 0]) + bytes([0x2A, 30, 0x3B, 0x37, 0xF1, 0x77, 0x29, 0x23, 0x1B, 0x90,
                                                        0, 0xFF, 0x08, 0, 0x1B, 0x90, 0, 0, 0x1B, 0x90, 0x1B, 0x90])
    atip = bytes([0, 26, 0, 0, 0x80, 0, 0x40, 0, 0, 0x61, 0x18, 0, 0, 0x4F, 0x3B, 0x4A]) + bytes(12)
    ready = reply(b"")
    not_ready = reply(b"", 2, bytes([0x70, 0, 2, 0, 0, 0, 0, 10, 0, 0, 0, 0, 0x3A, 0]))
    out("mmc", "drive.bin", reply(inquiry) + reply(disc_info) + reply(atip) + reply(page_2a) * 6 + ready * 8)
    out("mmc", "no-disc.bin", reply(inquiry) + not_ready * 12)
    out("mmc", "replies.bin", b"".join(reply(r) for r in (inquiry, disc_info, page_2a, atip, disc_info, page_2a)))


def text(value, width):
    return value[:width].ljust(width, b" ")


def recordtrips():
    wish = lambda n, path, title, name: struct.pack("<h", n) + text(path, 100) + text(title, 100) + text(name, 60) \
        + text(b"15.12.2026 20:15", 20)
    out("recordtrips", "wishes.bin", b"\0" + wish(1, b"/home/dj/Musik/a.mp3", b"Band - Lied", b"Anna")
        + wish(2, "/home/dj/Musik/Grüße.mp3".encode(), "Die Ärzte - Schrei".encode(), b"Ben")
        + wish(3, b"C:\\Musik\\Gr\xfc\xdfe.mp3", b"Alt - Windows", b"Cem"))

    def termin(n, path, active, mode, day, time):
        slots = [mode] + [b""] * 4, [day] + [b""] * 4, [time] + [b""] * 4
        return struct.pack("<h", n) + b"".join(text(m, 12) for m in slots[0]) + b"".join(text(d, 12) for d in slots[1]) \
            + b"".join(text(t, 5) for t in slots[2]) + text(path, 150) + struct.pack("<h", active)

    out("recordtrips", "terminplay.bin", b"\x01" + termin(1, b"/home/dj/Jingle.mp3", -1, "Täglich".encode(), b" ", b"12:00")
        + termin(2, b"/home/dj/Nachrichten.mp3", 0, "Wöchentlich".encode(), b"Montag", b"08:30"))

    def chart(n, stamp, path, title, artist, counts, key):
        return struct.pack("<h", n) + text(stamp, 30) + text(path, 200) + text(title, 50) + text(artist, 50) \
            + struct.pack("<hhhh", *counts) + text(key, 50) + b"\0\0"

    out("recordtrips", "charts.bin", b"\x02"
        + chart(1, b"15.12.2026, 20:15 Uhr", b"/home/dj/a.mp3", b"Lied", b"Band", (5, 1, 3, 1), b"2026.12.15, 20:15")
        + chart(2, b"14.12.2026, 19:00 Uhr", "/home/dj/ü.mp3".encode(), "Grüße".encode(), b"Die", (7, 0, 0, 7),
                b"2026.12.14, 19:00")
        + chart(3, b"01.01.2026, 00:00 Uhr", b"/home/dj/c.mp3", b"Neu", b"Alt", (7, 7, 0, 0), b"2026.01.01, 00:00"))
    out("recordtrips", "category.bin", b"\x03" + "\nABBA\nDie Ärzte\n Leer \nABBA\r\n".encode())


def recordfiles():
    out("recordfiles", "lines.bin", "Karte 1: Onboard\r\nKarte 2: USB-Gerät\r\n".encode())


def samplepads():
    def pad(n, title, path):
        return struct.pack("<h", n) + text(title, 20) + text(path, 150)
    rows = [pad(1, b"Applaus", b"/home/dj/Samples/applaus.wav"), pad(2, "Grüße".encode(), "/home/dj/Grüße.mp3".encode()),
            pad(3, b"Alt", b"C:\\Samples\\Hupe.wav")]
    out("samplepads", "three.dll", b"".join(rows) + b"".join(pad(n, b"", b"") for n in range(4, 11)))
    out("samplepads", "short.dll", rows[0] + rows[1][:40])


def cdarchiv():
    def record(n, title, artist):
        return struct.pack("<h", n) + text(title, 60) + text(artist, 60)
    out("cdarchiv", "three.bin", b"\x03" + record(1, b"Erstes Lied", b"Band") + record(2, "Grüße".encode(), "Die Ärzte".encode())
        + record(3, b"Gr\xfc\xdfe alt", b"Windows"))
    out("cdarchiv", "short.bin", b"\x05" + record(1, b"Nur eins", b"Band") + b"\x02\x00Halb")


def cdtext():
    out("cdtext", "disc.bin", b"\x02" + b"\0".join([b"TITLE0=Platte", b"PERFORMER0=Band", b"TITLE1=Eins", b"TITLE2=Zwei",
                                                   b"PERFORMER 2 =Gast", b"", b""]))
    out("cdtext", "beyond.bin", b"\x01TITLE5=Zu weit\0\0")


def cddb():
    dialog = [b"201 localhost CDDBP server v1.5 ready at Tue Dec 15 16:00:00 2026", b"200 Hello and welcome",
              b"201 OK, protocol version now: 6", b"211 Found inexact matches, list follows (until terminating `.')",
              b"rock 0a0b0c03 Band / Platte", b"misc 0a0b0c04 Andere / Platte", b".",
              b"210 rock 0a0b0c03 CD database entry follows (until terminating `.')", b"# xmcd", b"DISCID=0a0b0c03",
              b"DTITLE=Band / Platte", b"TTITLE0=Eins", b"TTITLE1=Zwei, erster Teil", b"TTITLE1= und zweiter",
              b"TTITLE2=Drei", b".", b"230 Goodbye"]
    out("cddb", "inexact.bin", b"\x02" + b"\r\n".join(dialog) + b"\r\n")
    exact = dialog[:3] + [b"200 rock 0a0b0c01 Band / Single"] + [b"210 rock 0a0b0c01", b"DTITLE=Band / Single",
                                                                  b"TTITLE0=Lied", b".", b"230 Bye"]
    out("cddb", "exact.bin", b"\x00" + b"\n".join(exact) + b"\n")
    out("cddb", "refused.bin", b"\x00" + b"432 No connections allowed\r\n")
    # Texts the ripper makes file names of: a NUL and other control bytes inside titles, an artist and a title
    # past the 255 bytes of a name.
    controls = dialog[:3] + [b"200 rock 0a0b0c02 Band / Single", b"210 rock 0a0b0c02", b"DTITLE=Band / Single",
                             b"TTITLE0=Lied\0 (Live)", b"TTITLE1=Lied\x01\x7f\t(Live)", b".", b"230 Bye"]
    out("cddb", "control-bytes.bin", b"\x01" + b"\r\n".join(controls) + b"\r\n")
    long_names = dialog[:3] + [b"200 rock 0a0b0c02 Band / Single", b"210 rock 0a0b0c02", b"DTITLE=" + b"z" * 300 + b" / Platte",
                               b"TTITLE0=" + "ä".encode() * 40 + b"z" * 220, b"TTITLE1=" + b"z" * 238 + "ä".encode() * 10, b".",
                               b"230 Bye"]
    out("cddb", "long-names.bin", b"\x01" + b"\r\n".join(long_names) + b"\r\n")


def versionquery():
    out("versionquery", "plain.bin", b"\x00" + b"2.1.0#Sonavi")
    out("versionquery", "reply.bin", b"\x01" + b"HTTP/1.1 200 OK\r\nContent-Length: 12\r\n\r\n2.0.0#Sonavi")
    out("versionquery", "missing.bin", b"\x01" + b"HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\n\r\n")


def sound_inputs():
    wav = ffmpeg("tone.wav", "-c:a", "pcm_s16le")
    mp3 = ffmpeg("tone.mp3", "-c:a", "libmp3lame")
    for target in ("wavwriter", "loudness"):
        out(target, "tone.wav", read(wav))
        out(target, "tone.mp3", read(mp3))
    out("wavwriter", "stereo8.wav", read(ffmpeg("stereo8.wav", "-ac", "2", "-c:a", "pcm_u8")))


def chunk_list_inputs():
    """Chunk lists for the playback decoder: well-formed ones with every kind of chunk libsndfile reads, and the
    two that libsndfile loops on for ever (a sub-chunk of size -8 in an INFO list; an unknown list type whose
    sub-chunk's size wraps past 4 GiB)."""
    samples = b"".join(struct.pack("<hh", (i * 997) % 4000 - 2000, (i * 331) % 3000 - 1500) for i in range(200))
    fmt = chunk(b"fmt ", struct.pack("<HHIIHH", 1, 2, 8000, 32000, 4, 16))
    info = chunk(b"LIST", b"INFO" + chunk(b"INAM", b"Titel\0") + chunk(b"IART", b"Interpret\0"))
    adtl = chunk(b"LIST", b"adtl" + chunk(b"labl", struct.pack("<I", 1) + b"Marke\0") + chunk(b"note", b"\1\0\0\0n\0"))
    cue = chunk(b"cue ", struct.pack("<II", 1, 1) + struct.pack("<I", 0) + b"data" + struct.pack("<III", 0, 0, 40))
    smpl = chunk(b"smpl", b"\0" * 28 + struct.pack("<II", 1, 0) + struct.pack("<IIIIII", 1, 0, 10, 90, 0, 0))
    bext = chunk(b"bext", b"b" * 602 + b"A=PCM,F=8000\r\n")
    body = b"WAVE" + bext + fmt + info + cue + chunk(b"data", samples) + adtl + smpl
    out("audio", "chunks.wav", b"RIFF" + struct.pack("<I", len(body)) + body)
    ds64 = chunk(b"ds64", struct.pack("<QQQI", 0, len(samples), len(samples) // 4, 0))
    body = b"WAVE" + ds64 + fmt + b"data" + struct.pack("<I", 0xFFFFFFFF) + samples + info
    out("audio", "rf64.wav", b"RF64" + struct.pack("<I", 0xFFFFFFFF) + body)
    big = b"".join(struct.pack(">h", (i * 997) % 4000 - 2000) for i in range(400))
    comm = struct.pack(">hIh", 2, 200, 16) + bytes([0x40, 0x0B, 0xFA, 0, 0, 0, 0, 0, 0, 0])
    form = b"AIFF" + b"COMM" + struct.pack(">I", len(comm)) + comm + b"NAME" + struct.pack(">I", 5) + b"Titel\0" \
        + b"SSND" + struct.pack(">III", len(big) + 8, 0, 0) + big
    out("audio", "form.aiff", b"FORM" + struct.pack(">I", len(form)) + form)
    out("audio", "loops-info-minus-8.wav", bytes.fromhex("5249464618000000574156454c4953540c000000494e464f5a5a5a5af8ffffff"))
    out("audio", "loops-unknown-list-wraps.wav",
        bytes.fromhex("5249464680020000574156454c495354ffffffffffffffffffffffff49c25254f0ffffff61"))


def sndfile(container, subtype, channels=1):
    """Two hundred frames of a tone at 8 kHz as libsndfile writes them (container and subtype as in sndfile.h)."""
    import ctypes
    lib = ctypes.CDLL("libsndfile.so.1")

    class Info(ctypes.Structure):
        _fields_ = [("frames", ctypes.c_int64), ("samplerate", ctypes.c_int), ("channels", ctypes.c_int),
                    ("format", ctypes.c_int), ("sections", ctypes.c_int), ("seekable", ctypes.c_int)]

    lib.sf_open.restype = ctypes.c_void_p
    lib.sf_open.argtypes = [ctypes.c_char_p, ctypes.c_int, ctypes.POINTER(Info)]
    lib.sf_writef_short.argtypes = [ctypes.c_void_p, ctypes.POINTER(ctypes.c_short), ctypes.c_int64]
    lib.sf_close.argtypes = [ctypes.c_void_p]
    info = Info(0, 8000, channels, container | subtype, 0, 0)
    path = os.path.join(TMP, "sndfile-%x" % (container | subtype))
    handle = lib.sf_open(path.encode(), 0x20, ctypes.byref(info))  # SFM_WRITE
    if not handle:
        raise RuntimeError("libsndfile writes no %x" % (container | subtype))
    samples = (ctypes.c_short * (200 * channels))(*[(i * 997) % 4000 - 2000 for i in range(200 * channels)])
    lib.sf_writef_short(handle, samples, 200)
    lib.sf_close(handle)
    return read(path)


def container_inputs():
    """One file of every container libsndfile knows: the IFF sound files it reads after a walk, and the ones
    kept from it whatever they hold; the IFF files whose ANNO, AUTH or (c) chunk runs back to itself."""
    pcm16, s8 = 0x0002, 0x0001
    out("audio", "tone.16sv", sndfile(0x060000, pcm16))
    out("audio", "tone.8svx", sndfile(0x060000, s8))
    out("audio", "tone.flac", sndfile(0x170000, pcm16, 2))
    for name, container, subtype in (("w64", 0x0B0000, pcm16), ("caf", 0x180000, pcm16), ("au", 0x030000, pcm16),
                                     ("voc", 0x080000, pcm16), ("ircam", 0x0A0000, pcm16),
                                     ("nist", 0x070000, pcm16), ("paf", 0x050000, pcm16),
                                     ("mat4", 0x0C0000, pcm16), ("mat5", 0x0D0000, pcm16), ("xi", 0x0F0000, 0x0051),
                                     ("avr", 0x120000, pcm16), ("sds", 0x110000, pcm16),
                                     ("mpc2k", 0x210000, pcm16), ("wve", 0x190000, 0x0011),
                                     ("pvf", 0x0E0000, pcm16), ("htk", 0x100000, pcm16)):
        out("audio", "tone." + name, sndfile(container, subtype))
    # Sound Designer 2 keeps its header in a resource fork: what is left is its sound.
    out("audio", "tone.sd2", b"".join(struct.pack(">h", (i * 997) % 4000 - 2000) for i in range(200)))
    for kind in (b"8SVX", b"16SV"):
        for chunk_id in (b"ANNO", b"AUTH", b"(c) "):
            name = "loops-%s-%s.wav" % (kind.decode().lower(), chunk_id.decode().strip("() ") or "c")
            out("audio", name, b"FORM\0\0\0\x11" + kind + chunk_id + b"\xff\xff\xff\xf8aaaaa")


def hostile_inputs():
    """Small forms of the files that kept a sound library busy: Ogg Vorbis followed by fake page headers (255
    segments of 255 bytes, no body, a wrong checksum), Vorbis chained with Opus, tracker modules padded with
    zeros, and an RF64 whose sizes are the largest 64-bit number."""
    vorbis, opus = sndfile(0x200000, 0x0060), sndfile(0x200000, 0x0064)
    fake = b"OggS\0\0" + b"\0" * 8 + struct.pack("<III", 0x5EED, 1, 0xBADC0DE) + b"\xff" * 256
    out("audio", "fake-pages.ogg", vorbis + fake * 50)
    out("audio", "vorbis-opus.ogg", vorbis + opus)
    sample = 1000
    mod = b"\0" * 20 + struct.pack(">22sHBBHH", b"", sample // 2, 0, 64, 0, sample // 2) + b"\0" * 30 * 30
    pattern = bytearray(64 * 16)
    pattern[0:3] = b"\x01\xac\x10"
    pattern[15 * 16 + 2] = 0x0D
    mod += b"\x01\x7f" + b"\0" * 128 + b"M.K." + bytes(pattern) + bytes((100 if (i // 16) % 2 else 156) for i in range(sample))
    out("audio", "padded.mod", mod.ljust(200000, b"\0"))
    xm = b"Extended Module: " + b"\0" * 20 + b"\x1a" + b"\0" * 20 + struct.pack("<HIHHHHHHHH", 0x0104, 276, 1, 0, 2, 1, 0, 1, 6, 125)
    xm += b"\0" * 256 + struct.pack("<IBHH", 9, 0, 16, 0)
    out("audio", "padded.xm", xm.ljust(200000, b"\0"))
    endless = 0x7FFFFFFFFFFFFFFF
    samples = b"".join(struct.pack("<hh", (i * 997) % 4000 - 2000, (i * 331) % 3000 - 1500) for i in range(200))
    body = b"WAVE" + chunk(b"ds64", struct.pack("<QQQI", endless, endless, 200, 0)) \
        + chunk(b"fmt ", struct.pack("<HHIIHH", 1, 2, 8000, 32000, 4, 16)) + b"data" + struct.pack("<I", 0xFFFFFFFF) + samples
    out("audio", "rf64-endless.wav", b"RF64" + struct.pack("<I", 0xFFFFFFFF) + body)


def burnlist():
    out("burnlist", "files.bin", "Lied.mp3\t/tmp/Lied.mp3\t4,2 MB\nlied.MP3\t/tmp/andere/lied.MP3\t1 MB\n"
        "Grüße.mp3\t/tmp/Grüße.mp3\t3 MB\n/dev/sr0: HL-DT-ST DVDRAM GH24NSD1 LG00\n".encode())


def options():
    with open(os.path.join(ROOT, "settings", "start.ini"), "rb") as f:
        ini = f.read()
    out("options", "start.ini", ini + b"[Metadata]\nStatus=1/11\nAlternativ=Tno`wh\n;" + bytes([9, 17, 3, 2, 12, 4, 5, 6]))


GENERATORS = {"tagsave": tagsave, "hostile_tags": hostile_tags, "lyrics3": lyrics3, "iso": iso, "isoproject": isoproject, "mmc": mmc,
              "recordtrips": recordtrips, "recordfiles": recordfiles, "samplepads": samplepads, "cdarchiv": cdarchiv,
              "cdtext": cdtext, "cddb": cddb, "versionquery": versionquery, "sound": sound_inputs,
              "burnlist": burnlist, "options": options, "audio": chunk_list_inputs,
              "containers": container_inputs, "hostile": hostile_inputs}

if __name__ == "__main__":
    import sys
    chosen = sys.argv[1:] or list(GENERATORS)
    for name in chosen:
        GENERATORS[name]()
    for target in sorted(os.listdir(ROOT)):
        folder = os.path.join(ROOT, target)
        for name in sorted(os.listdir(folder)):
            print("%s/%s: %d bytes" % (target, name, os.path.getsize(os.path.join(folder, name))))
