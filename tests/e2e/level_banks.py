"""The shipped level bank and banks made from it, for the level tests."""
import os

SOURCE_DIR = os.environ.get("KESTRIX_SOURCE_DIR") or os.path.join(
    os.path.dirname(os.path.abspath(__file__)), "..", "..")
SHIPPED_BANK = os.path.join(SOURCE_DIR, "data", "demo.set")

HEADER = (";;; \n;;; Do not manually edit this file unless you know what\n"
          ";;; you are doing!\n;;; \n")


def shipped_text():
    with open(SHIPPED_BANK, "rb") as f:
        return f.read().decode("latin-1")


def level_records(bank):
    """The '  (LevelNode' ... '   )\\n\\n' records of a bank in the written form."""
    body = bank[bank.index("(LevelList \n") + len("(LevelList \n"):bank.rindex(")")]
    parts = body.split("  (LevelNode\n")[1:]
    return ["  (LevelNode\n" + p for p in parts]


def bank_of(records):
    return HEADER + "(LevelList \n" + "".join(records) + ")\n"


def record_field(record, name):
    for line in record.splitlines():
        line = line.strip()
        if line.startswith("(" + name + " "):
            return line[len(name) + 2:-1].strip('"')
    return None


def first_node_plain(record):
    """The record with its first track node no longer a checkpoint."""
    start = record.index("(TrackList (#t ") + len("(TrackList (")
    return record[:start] + record[start + 2:]


def section(record, name):
    """The entries of a record's TrackList or HillList, each a list of words."""
    line = next(l.strip() for l in record.splitlines() if l.strip().startswith("(" + name + " "))
    body = line[len(name) + 2:-1]
    return [e.split() for e in body.replace(")", "").split("(") if e.strip()]


def hills_of(record):
    return [tuple(int(v) for v in e) for e in section(record, "HillList")]


def nodes_of(record):
    """(x, y, angle, length) of every track node."""
    nodes = []
    for e in section(record, "TrackList"):
        if e[0] in ("#t", "#f"):
            e = e[1:]
        nodes.append((int(e[0]), int(e[1]), int(e[2]) if len(e) > 2 else 0,
                      int(float(e[3])) if len(e) > 3 else 1))
    return nodes
