#!/usr/bin/env python3
"""A JSON document against docs/touchscreenctl.schema.json, by python3-jsonschema.
    check-document.py SCHEMA FILE
"""
import json
import sys

import jsonschema

with open(sys.argv[1], encoding="utf-8") as f:
    schema = json.load(f)
with open(sys.argv[2], encoding="utf-8") as f:
    document = json.load(f)
jsonschema.Draft202012Validator(schema).validate(document)
