#!/usr/bin/env python3
"""Reads a text file as windows-1251 and prints its text as a JSON string."""
import json
import sys

with open(sys.argv[1], 'rb') as f:
    data = f.read()
json.dump(data.decode('cp1251'), sys.stdout)
