#!/usr/bin/env python3
"""Writes the seed inputs of fuzz_pollstep (a script of frames, see fuzz_pollstep.cpp),
fuzz_usbports and fuzz_tracerecord into fuzz/corpus. The scripts repeat frames, so a
few hundred bytes reach the session's limits: the queue's room for 256 events on the
line, the 393216-byte file buffer, the 50000-byte menu and the 5000-byte list and text
buffers through the bulk record, which fills them without the line. Each script puts
at most 4 KiB on the line, as the harness allows.
Run it from the repository's root after changing the script format; it leaves the
other seeds alone."""
import pathlib

CORPUS = pathlib.Path("fuzz/corpus")
REPEAT, RAW, ANSWER, PACE, TRACE, BULK = 0xFF, 0xFE, 0xFD, 0xFC, 0xFB, 0xFA
BULK_TIMES = 16
LINE_LIMIT = 4 * 1024


def frame(command, data=b"", flag=1):
    command = command if isinstance(command, int) else ord(command)
    assert len(data) <= 249
    return bytes([command, flag, len(data)]) + data


def repeat(times):
    out = b""
    while times > 0:
        out += bytes([REPEAT, min(times, 255)])
        times -= 255
    return out


def bulk(times):
    """The last frame's data `times` times more (rounded up to whole bulk records),
    straight into the model its command fills."""
    out = b""
    records = -(-times // BULK_TIMES)
    while records > 0:
        out += bytes([BULK, min(records, 255)])
        records -= 255
    return out


def raw(data):
    return b"".join(bytes([RAW, len(data[i:i + 255])]) + data[i:i + 255] for i in range(0, len(data), 255))


def hello(size=250):
    return frame("H", bytes([size]))


def menu_item(text, page, icon=1):
    return b"\x00I" + text + b"^" + bytes([page >> 8, page & 0xFF, icon]) + b"\x00$"


def page(page_id, key=(0xFF, 0xFF, 0xFF)):
    return b"\x00P" + bytes([page_id >> 8, page_id & 0xFF, *key, 0])


def element(ident, kind, text, rect=(1, 1, 20, 3)):
    return b"\x00O" + bytes([ident, ord(kind), *rect]) + text + b"^\x00$"


def menu(description):
    """The description in 'C' frames, the last one closing it."""
    chunks = [description[i:i + 249] for i in range(0, len(description), 249)] or [b""]
    return b"".join(frame("C", c, 1 if i == len(chunks) - 1 else 0) for i, c in enumerate(chunks))


def request(letter, text=b""):
    return frame("B", letter.encode() + text + b"^")


# A page with one control of every kind the read-back and the report read.
CONTROLS = (page(1, (0x00, 0x12, 0x34)) + element(1, "c", b"Gear|3") + element(2, "e", b"VIN")
            + element(3, "l", b"") + element(4, "s", b"Speed|km/h") + element(5, "x", b"label")
            + element(6, "t", b"title") + element(7, "p", b"") + element(8, "b", b"Run"))
CONTROL_MENU = menu(menu_item(b"Controls", 1) + menu_item(b"Other", 2) + CONTROLS + page(2) + element(1, "x", b"two"))

SEEDS = {
    # 'E' frames until the file buffer is full, then the unit asks to store the file.
    "file_buffer_full": hello() + frame("N", b"FULL.BIN|393216^") + frame("E", bytes(range(249)), 2)
    + frame("E", bytes(range(7, 256)), 0) + bulk(1590) + frame("E", bytes(range(249)), 0) + repeat(12)
    + frame("E", b"end")
    + request("s", b"Binary|*.bin|All|*.*|") + frame("S"),
    # The stored file opened again and fetched; then a file too long for the buffer.
    "file_round_trip": hello(64) + frame("N", b"LOG.FU1|600^") + frame("E", bytes(range(200)), 2)
    + frame("E", bytes(range(200)), 0) + request("s", b"Logs (*.fu1)|*.fu1|") + bytes([ANSWER, 0])
    + request("o", b"Logs|*.fu1|") + frame("G") + frame("F") + repeat(12)
    + bytes([ANSWER, 1]) + request("o", b"Logs|*.fu1|") + bytes([ANSWER, 2]) + request("o") + frame("S"),
    # A menu description past the 50000 bytes the console keeps, 200 elements and more on a page.
    "menu_buffer_full": hello() + frame("C", menu_item(b"Big", 9) + page(9), 0)
    + frame("C", element(1, "x", b"e" * 72) * 3, 0) + bulk(200) + repeat(10) + frame("C", b"", 1)
    + frame("J", b"\x00\x09") + frame("R", b"\x01\xff"),
    # A list window and a text that pass the 5000-byte buffers.
    "content_buffers_full": hello() + frame("L", b"\x00" + b"line|" * 49 + b"end", 0) + repeat(2) + bulk(25)
    + frame("L", b"last^") + frame("T", b"\x05" + b"t" * 248, 0) + repeat(2) + bulk(25) + frame("T", b"^")
    + request("l", b"Pick^") + bytes([ANSWER, 4]) + request("l", b"Again^") + frame("S"),
    # Events faster than the window takes them, then the read-back is asked for. Page
    # changes, list-window appends, texts, data and progress are merged while they wait;
    # window requests are not, and fill the queue to its room of 256.
    "page_flood": hello() + CONTROL_MENU + bytes([PACE, 0]) + frame("J", b"\x00\x01") + frame("J", b"\x00\x02")
    + repeat(260) + frame("R", b"\x01\x08") + bytes([PACE, 1]) + frame("S") + repeat(3),
    "list_window_flood": hello() + CONTROL_MENU + bytes([PACE, 0]) + frame("J", b"\x00\x01") + frame("L", b"\x00r^")
    + repeat(260) + frame("R", b"\x01\x08") + bytes([PACE, 1]) + frame("S") + repeat(3),
    "content_flood": hello() + CONTROL_MENU + bytes([PACE, 0]) + frame("J", b"\x00\x01") + frame("T", b"\x02a^")
    + repeat(100) + frame("D", b"\x01\x01v^") + repeat(100) + frame("P", b"\x07" + b"1|" + b"5|") + repeat(60)
    + frame("R", b"\x01\x08") + bytes([PACE, 1]) + frame("S") + repeat(3),
    "request_flood": hello() + CONTROL_MENU + bytes([PACE, 0]) + frame("J", b"\x00\x01") + request("w")
    + repeat(260) + frame("R", b"\x01\x08") + bytes([PACE, 1]) + frame("Z") + frame("S") + repeat(3),
    # Every kind of control read back and reported, with a list line chosen.
    "readback_report": hello() + CONTROL_MENU + frame("J", b"\x00\x01") + frame("L", b"\x03alpha|beta|gamma^")
    + frame("T", b"\x02WDD123^") + frame("D", b"\x01\x06|||88|^") + frame("T", b"\x01Fourth^")
    + bytes([ANSWER, 2]) + frame("R", b"\x01\x08") + frame("R", b"\x00\xff")
    + frame("W", bytes([1, 253, 2, 254, 3, 252, 4, 5, 6, 7, 8, 9]), 0) + frame("W", bytes([254, 1, 0]))
    + frame("W", b"\x00") + frame("S"),
    # Every request letter, with answers both ways, windows closed by 'Z'.
    "requests": hello(32) + request("y", b"Sure?") + bytes([ANSWER, 1]) + request("k", b"Ok?") + request("q", b"Q")
    + request("t", b"Working") + frame("X") + frame("Z") + request("w", b"Wait") + frame("Z") + request("p")
    + request("n", b"Type here") + bytes([ANSWER, 255]) + request("a") + frame("Y") + frame("Z")
    + bytes([ANSWER, 9]) + request("a") + request("z") + frame("S"),
    # Tracing switched on and off between exchanges, around a damaged frame.
    "trace": hello() + bytes([TRACE]) + frame("S") + raw(b"\x00\x0a\x05S\x01xyz\x00") + frame("Q", b"unknown")
    + bytes([TRACE]) + frame("S") + bytes([TRACE]) + frame("D", b"\x01\x01v^"),
}

USB_PORTS = {
    "two_ports": b"ttyACM0\tcdc_acm\tOrbanex Unit\t1234\tabcd\nttyUSB0\tftdi_sio\tFT232R\t0403\t6001\n",
    "bad_lines": b"ttyACM1\tcdc_acm\tno ids\n\n\t\t\t\t\nttyACM2\tx\ty\tzzzz\t0001\nttyACM3\tx\ty\t1\t2",
    "controls_and_spaces": b" ttyACM4 \t\x01drv\tA\x7fB \t12\t34\r\nttyACM5\t\t\t0\t0\n\xc3\xa9\xff\tx\ty\t1\t1\n",
}

TRACE_RECORDS = {
    # rx: command, flag, sum, length; tx: command, flag, sum, length; then the data
    "status_exchange": b"S\x01\x55\x00A\x01\x66\x07" + bytes([255, 255, 255, 255, 255, 1]) + b"^",
    "long_frames": b"E\x00\x10\xf9K\x01\x20\xf6" + bytes(range(249)) + bytes(range(246)),
    "control_bytes": b"\x00\xff\x00\x04\x0a\x00\x00\x03\r\n\t\x00\x00%s%",
}


def line_bytes(script):
    """What a pollstep script puts on the line: each frame with its six bytes of framing,
    repeats of the last frame, raw bytes."""
    total, last, at = 0, 0, 0
    while at < len(script):
        op = script[at]
        if op == TRACE:
            at += 1
        elif op == REPEAT:
            total += last * script[at + 1]
            at += 2
        elif op == RAW:
            total += script[at + 1]
            at += 2 + script[at + 1]
        elif op in (ANSWER, PACE, BULK):
            at += 2
        else:
            last = script[at + 2] + 6
            total += last
            at += 3 + script[at + 2]
    return total


def write(folder, seeds):
    path = CORPUS / folder
    path.mkdir(parents=True, exist_ok=True)
    for name, data in seeds.items():
        (path / name).write_bytes(data)


if __name__ == "__main__":
    for name, script in SEEDS.items():
        assert line_bytes(script) <= LINE_LIMIT, f"{name} puts {line_bytes(script)} bytes on the line"
    write("pollstep", SEEDS)
    write("usbports", USB_PORTS)
    write("tracerecord", TRACE_RECORDS)
