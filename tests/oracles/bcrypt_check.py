#!/usr/bin/env python3
"""Prints True when python's bcrypt accepts the password (argv[1]) for the hash (argv[2])."""
import sys

import bcrypt

print(bcrypt.checkpw(sys.argv[1].encode(), sys.argv[2].encode()))
