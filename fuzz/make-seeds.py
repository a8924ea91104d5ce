#!/usr/bin/env python3
"""Writes the text seed corpora of the fuzz targets into fuzz/corpus/<target>/.

Sources: the recorded server traffic (first argument, default tests/fixtures/server
in the repository), the shipped data files and the readers' key tables. The binary
value-function seeds (corpus/value_function/) other than the fresh tile-coding
layouts written here, the debugging-link datagrams
(corpus/debug_link/, written by the player's own encoder), the
learned-dribbling seeds and the inputs of faults found stay as they are.
Run from anywhere: python3 fuzz/make-seeds.py [fixture-dir]
"""
import hashlib
import math
import os
import re
import struct
import subprocess
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
FUZZ = os.path.join(ROOT, "fuzz")
FIXTURES = sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "tests", "fixtures", "server")
SAY_ALPHABET = "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ+*-/._()<>? "


def corpus(target, seeds):
    """Adds the seeds; files already there (regression inputs, binary seeds) stay."""
    folder = os.path.join(FUZZ, "corpus", target)
    os.makedirs(folder, exist_ok=True)
    for seed in seeds:
        data = seed.encode("latin-1") if isinstance(seed, str) else seed
        name = hashlib.sha1(data).hexdigest()[:16]
        with open(os.path.join(folder, name), "wb") as out:
            out.write(data)


def from_server(name):
    """The texts of the "<" lines of a recorded session."""
    texts = []
    with open(os.path.join(FIXTURES, name), encoding="latin-1") as recorded:
        for line in recorded:
            line = line.rstrip("\n")
            if line.startswith("< "):
                texts.append(line[2:])
            elif not line.startswith("> ") and texts:
                texts[-1] += "\n" + line
    return [t for t in texts if "\n" not in t]


def kind_of(message):
    words = re.match(r"\((\w+)(?: \S+ (\S+))?", message)
    if not words:
        return message[:12]
    if words.group(1) == "hear":
        return "hear " + (words.group(2) or "")
    return words.group(1)


def samples(messages, per_kind):
    """At most per_kind messages of each kind, spread over the session."""
    by_kind = {}
    for message in messages:
        by_kind.setdefault(kind_of(message), []).append(message)
    chosen = []
    for group in by_kind.values():
        step = max(1, len(group) // per_kind)
        chosen.extend(group[::step][:per_kind])
    return chosen


# The last valid uniform number and player type: seeds sit on the bounds, the
# dictionaries hold the values one past them.
LAST_UNUM = 11
LAST_TYPE = 17
BOUND_WORDS = {str(LAST_UNUM), str(LAST_UNUM + 1), str(LAST_TYPE), str(LAST_TYPE + 1), "0", "-1"}


def at_bounds(messages):
    """Copies of the messages that name players, with the highest uniform number and type."""
    seeds = []
    for message in messages:
        if message.startswith("(change_player_type "):
            seeds.append(re.sub(r"\(change_player_type \d+( \d+)?\)",
                                lambda m: "(change_player_type %d%s)" % (LAST_UNUM, " %d" % LAST_TYPE if m.group(1) else ""),
                                message))
        elif re.match(r"\((see|see_global|fullstate) ", message) and '(p "' in message:
            seen = set()

            def last_of_team(m):
                if m.group(1) in seen:
                    return m.group(0)
                seen.add(m.group(1))
                return '(p "%s" %d' % (m.group(1), LAST_UNUM)
            seeds.append(re.sub(r'\(p "(\w+)" \d+', last_of_team, message))
    # One of each kind; a change_player_type with a type differs from one without.
    by_kind = {}
    for seed in seeds:
        by_kind.setdefault((seed.split(" ")[0], seed.count(" ") > 2), seed)
    return list(by_kind.values())


def player_sessions():
    return [s + "/" + p for s in ("normal", "synch") for p in ("player-field.txt", "player-goalie.txt",
                                                              "player-opponent.txt")]


def server_message_seeds():
    seeds = []
    for session in player_sessions():
        messages = from_server(session)
        seeds += [m for m in samples(messages, 3) if not m.startswith(("(init", "(server_param", "(player_"))]
        # Runs of a cycle's messages, so that the world model sees them in order.
        for start in range(40, len(messages), max(1, len(messages) // 4)):
            seeds.append("\n".join(messages[start:start + 6]))
        seeds += at_bounds(messages)
    return seeds


def server_param_seeds():
    seeds = []
    for session in ("normal/player-field.txt", "synch/player-goalie.txt"):
        messages = from_server(session)
        seeds += [m for m in messages if m.startswith(("(server_param", "(player_param"))]
        types = [m for m in messages if m.startswith("(player_type")]
        # The first and the last type, and the one that doubles to one past the last.
        seeds += types[:1] + types[(LAST_TYPE + 1) // 2:(LAST_TYPE + 1) // 2 + 1] + types[-1:]
    return seeds


def keys(pattern, path):
    with open(os.path.join(ROOT, path)) as source:
        return sorted(set(re.findall(pattern, source.read())))


def player_conf_seeds():
    names = keys(r'addParameter\(theAgentConfigMap, "(\w+)"', "player/Configuration.cpp")
    lines = []
    for name in names:
        lines.append(name + " 1")
    text = "\n".join(lines) + "\n"
    return [text,
            "# comment\n\nteamName \"Velmora\"\nplayerNumber 7\nminInterruptDiffTime 1.5\nisGoalie true\n",
            "timer \"syncModeTimer\"\r\nworldModelHistory 3\r\nformationFile \"default.xml\"\r\n",
            "a\n" + "x" * 600 + "\nnumberOfOpponents -4\n"]


def coach_conf_seeds():
    text = open(os.path.join(ROOT, "coach/Configuration.h")).read()
    names = sorted(set(re.findall(r"X\((\w+), ", text)))
    lines = [name + ": 1" for name in names]
    return ["\n".join(lines) + "\n",
            "# coach\nteamName Velmora\nhalf_time: 300\nball_decay 0.94\n",
            "use_offside true\nworldModelHistory 2 \\\n  0\n"]


def hear_seeds():
    seeds = []
    state = 7
    for length in (10, 10, 10, 30, 128, 128):
        text = ""
        for _ in range(length):
            state = (state * 1103515245 + 12345) % (1 << 31)
            text += SAY_ALPHABET[state % len(SAY_ALPHABET)]
        for sender in (3, 5):
            seeds.append(bytes([sender, 7]) + text.encode())
    seeds.append(bytes([3, LAST_UNUM]) + text.encode())
    for mode in ("kick_off_l", "goal_l_1", "penalty_onfield_l", "play_on", "drop_ball"):
        seeds.append(bytes([1, 0]) + mode.encode())
    return seeds


def coach_message_seeds():
    seeds = []
    for session in ("normal/coach.txt", "synch/coach.txt"):
        messages = from_server(session)
        seeds += [m for m in samples(messages, 3) if not m.startswith("(init")]
        for start in range(30, len(messages), max(1, len(messages) // 4)):
            seeds.append("\n".join(messages[start:start + 5]))
        seeds += at_bounds(messages)
    return seeds


def meta_action_seeds():
    return ["# dribbling\nDASH 100\nDASH_MAX 0\nKICK_POSITION 0.5 30\nKICK_VELOCITY 1.2 -45\n",
            "KICK_POSITION_ADVANCED 0.7 90\nKICK_POSITION_ADVANCED_SCALE 0.7 90\nKICK_VELOCITY_SCALE 1 0\n"
            "KICK_ALIGN 0.3 10\nKICK_ALIGN_ADVANCED 0.3 10\nKICK_ALIGN_SCALE 0.3 10\n",
            "DASH\nKICK_ALIGN 1\nUNKNOWN 1 2\nDASH 1e40\n"]


def formation_seeds():
    text = open(os.path.join(ROOT, "data/formations/default.xml"), encoding="utf-8").read()
    head = text[:text.index("<role-mapping>")]
    mapping = re.search(r"<role-mapping>.*?</role-mapping>", text, re.S).group(0)
    parts = re.findall(r"\n  (<(position-map|bisector-zone-map|direction-zone-map|"
                       r"strategic-positioning-parameters|attention-map)\b.*?</\2>)", text, re.S)
    seeds = []
    for part, _ in parts:
        document = head + mapping + "\n  " + part + "\n</kiv-formation>\n"
        if len(document) > 4000:
            document = head + mapping + "\n</kiv-formation>\n"
        for flags in (0, 1):
            seeds.append(bytes([flags]) + document.encode())
    plain = head + mapping + "\n</kiv-formation>\n"
    encoded = bytes(b for c in plain.encode() for b in (c, 0))
    seeds.append(bytes([2]) + encoded)
    return seeds


def behavior_seeds():
    seeds = []
    files = [os.path.join(ROOT, "data/behavior", f) for f in sorted(os.listdir(os.path.join(ROOT, "data/behavior")))
             if f.endswith(".xml")]
    files.append(os.path.join(ROOT, "tests/conditions/data/all-names.xml"))
    for path in files:
        resolved = subprocess.run(["xmllint", "--xinclude", "--nowarning", path], capture_output=True).stdout
        resolved = re.sub(rb'\s*xmlns:xi="[^"]*"', b"", resolved)
        for flags in (0, 1):
            seeds.append(bytes([flags]) + resolved)
    return seeds


def tile_coding_file(kind, variables, n_tilings, actions):
    """A value-function file as a fresh tile coding saves it: one group over the
    bounded double variables (name, min, max, width); strides dense, so that the
    last tile of the last tiling and action is the last weight."""
    i32 = lambda v: struct.pack("<i", v)
    f64 = lambda v: struct.pack("<d", v)
    data = bytes([kind]) + i32(len(variables)) + i32(2)
    for name, low, high, _ in variables:
        data += i32(len(name)) + name.encode() + f64(low) + f64(high)
    if actions:
        data += i32(actions)
    tiles, widths, tile_widths = [], [], []
    for _, low, high, width in variables:
        count = math.ceil((high - low) / (n_tilings * width))
        tiles.append(count)
        widths.append((high - low) / (count * n_tilings))
        tile_widths.append((high - low) / count)
    strides = [0] * len(variables)
    product = n_tilings * max(actions, 1)
    for i in reversed(range(len(variables))):
        strides[i] = product
        product *= tiles[i]
    data += i32(1) + i32(n_tilings) + i32(len(variables)) + i32(0)
    for i, width in enumerate(widths):
        data += i32(i) + f64(width) + i32(1)
    data += b"".join(map(f64, tile_widths)) + b"".join(map(i32, tiles)) + b"".join(map(i32, strides))
    for t in range(n_tilings):
        data += b"".join(f64(t * width) for width in widths)
    return data + i32(product) + f64(0.0) * product


def value_function_seeds():
    # Two tiles per variable: a stride one larger reaches one past the weights.
    x, y, v = ("x", -1.0, 1.0, 0.5), ("y", -1.0, 1.0, 0.5), ("v", 0.0, 2.0, 0.5)
    layouts = ([x], [x, y], [x, y, v])
    return ([tile_coding_file(4, variables, 2, 0) for variables in layouts] +
            [tile_coding_file(1, variables, 2, actions) for variables, actions in zip(layouts, (3, 2, 2))])


def dictionary(target, words):
    with open(os.path.join(FUZZ, target + ".dict"), "w") as out:
        out.write("# Keywords of the " + target.replace("_", " ") + " format.\n")
        for word in sorted(set(words)):
            escaped = "".join(c if " " <= c <= "~" and c not in '"\\' else "\\x%02X" % ord(c) for c in word)
            out.write('"' + escaped + '"\n')


def message_words(messages):
    words = set()
    for message in messages:
        words.update(re.findall(r"\(([a-z_]+)", message))
        words.update(re.findall(r"[a-z_]{3,}", message))
    return {w for w in words if len(w) < 40}


def main():
    player = [m for s in player_sessions() for m in from_server(s)]
    coach = from_server("normal/coach.txt") + from_server("synch/coach.txt")
    corpus("server_message", server_message_seeds())
    corpus("server_param", server_param_seeds())
    corpus("player_conf", player_conf_seeds())
    corpus("coach_conf", coach_conf_seeds())
    corpus("hear", hear_seeds())
    corpus("coach_message", coach_message_seeds())
    corpus("meta_action", meta_action_seeds())
    corpus("value_function", value_function_seeds())
    corpus("formation_xml", formation_seeds())
    corpus("behavior_xml", behavior_seeds())

    dictionary("server_message", message_words([m for m in player if not m.startswith("(server_param")]) |
               {"(sense_body ", "(see ", "(see_global ", "(hear ", "(fullstate ", "(think)", "(ok ",
                "(error ", "(warning ", "(change_player_type ", "(clang ", "(score ", "our", "opp",
                "online_coach_left", "online_coach_right", "referee", "self", "\"Velmora\"", "\"Opp\"",
                "(p ", "(b)", "(g l)", "(f c)", "(l r)", "goalie", "\n"} | BOUND_WORDS |
               {"\"Opp\" %d" % (LAST_UNUM + 1), "(change_player_type %d %d)" % (LAST_UNUM + 1, LAST_TYPE + 1)})
    dictionary("server_param", message_words([m for m in player if m.startswith(("(server_param",
                                                                                  "(player_"))]) |
               BOUND_WORDS | {"(id %d)" % LAST_TYPE, "(id %d)" % (LAST_TYPE + 1)})
    dictionary("player_conf", keys(r'addParameter\(theAgentConfigMap, "(\w+)"', "player/Configuration.cpp") +
               ["true", "false", "\"", "#", "\r\n"])
    coach_keys = sorted(set(re.findall(r"X\((\w+), ", open(os.path.join(ROOT, "coach/Configuration.h")).read())))
    dictionary("coach_conf", coach_keys + [":", "\\\n", "true", "false", "#", "[", "]", "(", ")", ","])
    dictionary("coach_message", message_words(coach) | {"(see_global ", "(hear ", "(ok ", "(p \"", "(b)",
                                                        "(change_player_type ", "(team_names ",
                                                        "goalie", "\n"} | BOUND_WORDS |
               {"\"Opp\" %d" % (LAST_UNUM + 1), "(change_player_type %d %d)" % (LAST_UNUM + 1, LAST_TYPE + 1)})
    dictionary("meta_action", ["DASH", "DASH_MAX", "KICK_POSITION", "KICK_POSITION_ADVANCED",
                               "KICK_POSITION_ADVANCED_SCALE", "KICK_VELOCITY", "KICK_VELOCITY_SCALE",
                               "KICK_ALIGN", "KICK_ALIGN_ADVANCED", "KICK_ALIGN_SCALE", "#", "nan", "inf",
                               "1e38", "-0"])
    for target, schema in (("formation_xml", "kiv-formation.xsd"), ("behavior_xml", "zel-behavior.xsd")):
        text = open(os.path.join(ROOT, "data/schema", schema)).read()
        names = re.findall(r'<xs:(?:element|attribute) name="([\w-]+)"', text)
        values = re.findall(r'<xs:enumeration value="([^"]+)"', text)
        words = ["<" + n for n in names] + ["</" + n + ">" for n in names] + [n + "=\"" for n in names] + values
        dictionary(target, words + ["\"/>", "<?xml version=\"1.0\"?>", "xsi:noNamespaceSchemaLocation=",
                                    "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\""])


if __name__ == "__main__":
    main()
