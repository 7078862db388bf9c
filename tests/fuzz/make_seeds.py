#!/usr/bin/env python3
"""Writes the generated seeds of the fuzz targets (tests/fuzz/seeds/<target>/): sealed files in the
shapes the game writes, and the depth and size bombs. Run from the repository root; the files it
writes are committed, so running it again changes nothing unless this script changed. The files the
game itself wrote (reminders.json, the save folder of a first start) are copied from the data folder
named by BRIMVALE_SEED_DATA, e.g. after
    SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy timeout -s INT 8 build/release/brimvale --data-dir DIR
and kept as committed when it is not set."""
import collections
import hashlib
import json
import os
import struct
import zlib

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "seeds")
SEP = "\n===\n"
DEPTH = 100_000
# A string of "]" as long as the nesting, then the nesting: a depth count that counts brackets inside
# strings too sees it cancel out.
BOMB = '["' + "]" * DEPTH + '",' + "[" * DEPTH + "]" * DEPTH + "]"


def canon(o):
    return json.dumps(o, separators=(",", ":"), ensure_ascii=False)


def seal(o):
    """The file JsonFileStore::Encode writes: the members, then "#sha256" over their compact text."""
    body = collections.OrderedDict(o)
    body["#sha256"] = hashlib.sha256(canon(o).encode()).hexdigest()
    return canon(body) + "\n"


def put(target, name, text):
    os.makedirs(os.path.join(ROOT, target), exist_ok=True)
    data = text.encode() if isinstance(text, str) else text
    with open(os.path.join(ROOT, target, name), "wb") as f:
        f.write(data)


def png(w, h, rgba=b"\x3a\x7b\xd5\xff"):
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
    raw = b"".join(b"\0" + rgba * w for _ in range(h))
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(raw)) + chunk(b"IEND", b""))


def mp4():
    # A file-type box and an empty movie box: what the MP4 check looks at.
    ftyp = struct.pack(">I", 24) + b"ftypisom" + struct.pack(">I", 512) + b"isomiso2"
    return ftyp + struct.pack(">I", 8) + b"moov"


# Records in the cloud text forms (as RecordJson writes them).
USER_INFO = canon({
    "English": {"coin": 345, "lastSL": {"stageIdx": 2, "levelIdx": 17}, "hintInfo": [1, 0, 2], "isAllClear": False},
    "Korean": {"coin": 1200, "lastSL": {"stageIdx": 5, "levelIdx": 3}, "hintInfo": [], "isAllClear": True},
    "Japanese": {"coin": 200, "lastSL": {"stageIdx": 0, "levelIdx": 0}, "hintInfo": None, "isAllClear": False},
    "SimpleChniese": {"coin": 0, "lastSL": {"stageIdx": 1, "levelIdx": 29}, "hintInfo": [3], "isAllClear": False},
    "TraditionalChniese": {"coin": 77, "lastSL": {"stageIdx": 0, "levelIdx": 5}, "hintInfo": [0, 0], "isAllClear": False}})
MISC = canon({"tutoStep": 3, "sound": True, "countryType": "English", "koreanSpecialTuto": False,
              "chineseSpecialTuto": True, "visitedSelectLevel": 7})
COLLECTION = canon({"Korean": [{"name": "동물", "elementList": ["고양이"]}],
                    "English": [{"name": "Animals", "elementList": ["CAT", "DOG"]}, {"name": "Fruits", "elementList": []}],
                    "Japanese": [], "SimpleChniese": None, "TraditionalChniese": []})

# ---- fuzz_settings: shipped file, separator, user file ----
shipped = open("content/settings.json", encoding="utf-8").read()
put("settings", "shipped-only.json", shipped)
put("settings", "user-cloud-folder.json", shipped + SEP + canon({"cloud": {"folder": "/home/player/Sync/brimvale"}}))
put("settings", "user-redis.json", shipped + SEP + json.dumps({"cloud": {"redis": {
    "address": "[::1]:6380", "playerId": "player-7", "tls": True, "caFile": "/etc/brimvale/ca.pem",
    "passwordFile": "/home/player/.config/brimvale/redis-password"}}, "ads": {"dailyCapPerPlacement": 9}}, indent=2))
put("settings", "user-overrides-keys.json", shipped + SEP + canon({"storage": {"secureKeys": ["short"], "securePrivateKey": 7}}))
put("settings", "depth-bomb.json", shipped + SEP + BOMB)

# ---- fuzz_tutorials ----
tutorials = open("content/stages/tutorials.json", encoding="utf-8").read()
put("tutorials", "tutorials.json", tutorials)
put("tutorials", "one-language.json", canon({"English": {"tuto1": [0, 0], "tuto2": [0, 20], "tuto3": [1, 2]}}))
put("tutorials", "depth-bomb.json", BOMB)

# ---- fuzz_datafiles: the same bytes as each of the four files ----
put("datafiles", "window.json", seal({"width": 540, "height": 960}))
put("datafiles", "house_ads.json", seal({"day": "2026-12-26", "placements": {
    "GetCoinRewardVideo": {"count": 2, "lastShown": 1766750100},
    "GetCoinRewardVideox3": {"count": 5, "lastShown": 1766749000}}}))
GAME = os.environ.get("BRIMVALE_SEED_DATA", "")
if GAME:
    put("datafiles", "reminders.json", open(os.path.join(GAME, "reminders.json"), encoding="utf-8").read())
put("datafiles", "cloudDevice", seal({"id": "3f9a0c1b7d2e4a68"}))
put("datafiles", "depth-bomb.json", BOMB)

# ---- fuzz_cloudfolder: a peer's file for a key ----
for key, value in (("UserInfo", USER_INFO), ("UserMiscInfo", MISC), ("Collection", COLLECTION)):
    put("cloudfolder", key, seal({"value": value, "writer": "8d41e07a9c3b5f12"}))
put("cloudfolder", "depth-bomb", BOMB)
put("cloudfolder", "depth-bomb-value", seal({"value": BOMB, "writer": "8d41e07a9c3b5f12"}))

# ---- fuzz_backup ----
backup = {"savedAt": "2026-12-26T05:47:39.2003776+00:00", "UserInfo": USER_INFO, "UserMiscInfo": MISC,
          "Collection": COLLECTION}
put("backup", "cloudBackup-1.json", seal(backup))
put("backup", "records-only.json", seal({"savedAt": backup["savedAt"], "UserInfo": USER_INFO}))
put("backup", "depth-bomb.json", BOMB)
put("backup", "depth-bomb-value.json", seal(dict(backup, UserInfo=BOMB)))

# ---- fuzz_savestore: userInfo.txt, collection.txt, adInfoName.txt, prefs.json, migrateDone, legacy files ----
if GAME:
    files = [open(os.path.join(GAME, f), encoding="utf-8").read() for f in
             ("userInfo.txt", "collection.txt", "adInfoName.txt", "prefs.json", "migrateDone")]
    put("savestore", "after-first-start.txt", SEP.join(files))
legacy = "tests/fixtures/legacy/shared"
bins = [open(os.path.join(legacy, f), "rb").read() for f in ("userInfo.bin", "collecting.bin", "adInfo.bin")]
put("savestore", "legacy-shared-records.txt", (SEP * 5).encode() + SEP.encode().join(bins))
put("savestore", "depth-bomb.txt", BOMB)

# ---- fuzz_savefile, fuzz_cloudjson: bombs next to the seeds they had ----
put("savefile", "depth-bomb.txt", BOMB)
put("cloudjson", "depth-bomb.json", BOMB)

# ---- fuzz_redis: replies as a server sends them ----
put("redis", "status.txt", "+OK\r\n")
put("redis", "get.txt", "$%d\r\n%s\r\n" % (len(MISC), MISC))
put("redis", "nil-and-error.txt", "$-1\r\n-ERR unknown command 'FOO'\r\n:42\r\n")
put("redis", "pmessage.txt", "*4\r\n$8\r\npmessage\r\n$32\r\n__keyspace@0__:player:p7:*\r\n"
    "$40\r\n__keyspace@0__:player:p7:UserMiscInfo\r\n$3\r\nset\r\n")
put("redis", "nested.txt", "*1\r\n" * 6 + ":1\r\n")
put("redis", "size-bomb-array.txt", "*2147483647\r\n:1\r\n")
put("redis", "size-bomb-string.txt", "$2147483647\r\nabc")

# ---- fuzz_picture ----
put("picture", "small.png", png(4, 3))
put("picture", "wide.png", png(64, 1, b"\xff\x7a\x45\x80"))
bomb = bytearray(png(4, 3))
bomb[16:24] = struct.pack(">II", 60000, 60000)
put("picture", "size-bomb-header.png", bytes(bomb))
put("picture", "not-a-png.html", "<html><body>Not here</body></html>")

# ---- fuzz_crossload: the catalogue's files ----
texts = ["-video\nWord Garden\n-inter\nBrimvale\nWord Garden\n-banner\nWord Garden\n-banner_icon\nWord Garden\n"
         "-banner_video\nWord Garden", "Word Garden", "FF7A45",
         "https://play.example.com/wordgarden\nhttps://apps.example.com/wordgarden"]
picture = png(8, 6)
parts = [t.encode() for t in texts] + [picture, mp4(), picture, picture]
put("crossload", "full-catalogue.bin", SEP.encode().join(parts))
put("crossload", "list-only.bin", b"-inter\nWord Garden\n../../etc\nSky Sort")
put("crossload", "not-mp4.bin", SEP.encode().join([b"-video\nWord Garden", b"Word Garden", b"FF7A45", parts[3],
                                                   picture, b"\0\0\0\x08moov" + b"x" * 40]))
