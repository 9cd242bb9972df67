#!/usr/bin/env python3
"""Checks what one bot run of story level N (stardom --headless --bot-level N) left behind, as a
player's finished level must: the analytics events of the level's start and success, the story
position "Quest" and "SavedQuest" moved on to N, and the level's 300 coins (600 when the bot
took the doubled reward) added to "TotalScore" from the fresh data folder's 0.

usage: check_bot_level.py N DATA_DIR DUMP_JSON"""
import json
import sys


def main():
    n, data, dump_file = int(sys.argv[1]), sys.argv[2], sys.argv[3]
    events = []
    with open(f"{data}/analytics.jsonl") as f:
        events = [json.loads(line) for line in f if line.strip()]
    with open(dump_file) as f:
        prefs = json.load(f)["prefs"]
    names = [e["name"] for e in events]
    problems = []

    def has(name, param=None, value=None):
        return any(e["name"] == name and (param is None or (e.get("param") == param and e.get("value") == value))
                   for e in events)

    for name, param in (("Story_Mode_Level", "Start"), ("Story_Mode_Level", "Success")):
        if not has(name, param, n):
            problems.append(f'no analytics event "{name}" with "{param}" = {n}')
    for name in (f"start level{n}", f"level success{n}"):
        if name not in names:
            problems.append(f'no analytics event "{name}"')
    if prefs.get("Quest") != n:
        problems.append(f'"Quest" is {prefs.get("Quest")}, not {n}')
    if prefs.get("SavedQuest") != n:
        problems.append(f'"SavedQuest" is {prefs.get("SavedQuest")}, not {n}')
    coins = prefs.get("TotalScore", 0)
    if coins not in (300, 600):
        problems.append(f'"TotalScore" is {coins}, not the level\'s 300 (600 doubled)')
    for p in problems:
        print(f"level {n}: {p}")
    if not problems:
        print(f'level {n}: start and success sent, "Quest" and "SavedQuest" {n}, {coins} coins')
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
