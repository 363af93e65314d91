#!/usr/bin/env python3
"""touchscreenctl's --json documents against docs/touchscreenctl.schema.json.

Runs the real program on simulated buses, validates every document it
writes (successes and failures), and checks that the schema refuses
documents that drift from it, so that a schema too loose to catch
anything fails here too.
    check-json.py TOUCHSCREENCTL SCHEMA
"""
import copy
import json
import os
import subprocess
import sys
import tempfile

import jsonschema

program, schema_path = sys.argv[1], sys.argv[2]
with open(schema_path, encoding="utf-8") as f:
    schema = json.load(f)
jsonschema.Draft202012Validator.check_schema(schema)
validator = jsonschema.Draft202012Validator(schema)

work = tempfile.mkdtemp()
scenarios = {
    "main": """
[controller]
port = 1-1
[device]
port = 1-2
fault-open = 13
[controller]
port = 1-3
interface = 1
product-string = \u00e9\u20ac Panel
config = 2800 0002 D703 2800 0002 D703 00 06 04 01 01 0C 03 01 5A 00 E803 1E00 000000000000 1337C0DE
[controller]
port = 2-1
fault-open-write = 13
""",
    "empty": "# no device\n",
    "refused": "[controller]\nport = 1-1\nfault-open = 13\n",
}
for name, text in scenarios.items():
    with open(os.path.join(work, name), "w", encoding="utf-8") as f:
        f.write(text)
settings = os.path.join(work, "settings.conf")
with open(settings, "w", encoding="utf-8") as f:
    f.write("sound = both\npower-down = off\ncalibration-left = 30\n")

passed = failed = 0
documents = []


def check(label, ok, detail=""):
    global passed, failed
    if ok:
        passed += 1
        print(f"ok   {label}")
    else:
        failed += 1
        print(f"FAIL {label}: {detail}")


def run(label, scenario, arguments, status, kind):
    env = dict(os.environ, TOUCHSCREEN_HID="sim", TOUCHSCREEN_SIM=os.path.join(work, scenario))
    for name in ("TOUCHSCREEN_SIM_STATE", "TOUCHSCREEN_SIM_LOG", "TOUCHSCREEN_SIM_CONTROL",
                 "DISPLAY", "WAYLAND_DISPLAY"):
        env.pop(name, None)
    # The kept monitors are the user's: a store of the run's own.
    env["TOUCHSCREEN_USER_REGISTRY"] = os.path.join(work, "user.reg")
    done = subprocess.run([program] + arguments, env=env, capture_output=True, text=True)
    if done.returncode != status:
        check(label, False, f"status {done.returncode}, expected {status}: {done.stderr}")
        return
    try:
        document = json.loads(done.stdout)
    except ValueError as e:
        check(label, False, f"not JSON ({e}): {done.stdout!r}")
        return
    errors = sorted(validator.iter_errors(document), key=str)
    kinds = {"list": "devices", "show": "sections", "change": "dry_run", "failure": "error"}
    check(label, not errors and kinds[kind] in document,
          "; ".join(e.message for e in errors[:3]) or f"not a {kind} document")
    documents.append(document)


run("list", "main", ["list", "--json"], 0, "list")
run("list, empty bus", "empty", ["list", "--json"], 0, "list")
run("list, only a refused controller", "refused", ["list", "--json"], 1, "failure")
run("show", "main", ["show", "-d", "1-1", "--json"], 0, "show")
run("show, values no dialog offers", "main", ["show", "-d", "1-3:1", "--json"], 0, "show")
run("set", "main", ["set", "-d", "1-1", "--json", "tone=300", "mode=stream"], 0, "change")
run("set, nothing to change", "main", ["set", "-d", "1-1", "--json", "tone=1000"], 0, "change")
run("set --dry-run", "main", ["set", "-d", "1-1", "--dry-run", "--json", "tone=300"], 4, "change")
run("import", "main", ["import", "-d", "sim:1-1:0", "--json", settings], 0, "change")
run("import --dry-run", "main", ["import", "-d", "1-1", "--json", "--dry-run", settings], 4,
    "change")
run("failure: no controller there", "main", ["show", "-d", "9-9", "--json"], 3, "failure")
run("failure: a mistake", "main", ["set", "-d", "1-1", "--json", "tone=1"], 2, "failure")
run("failure: permission", "main", ["show", "-d", "2-1", "--json"], 1, "failure")
run("failure: a bad option", "main", ["show", "--json", "--frobnicate"], 2, "failure")
run("failure: no desktop", "main", ["monitors", "--json"], 1, "failure")

# The schema is strict enough to refuse drift: a number as a string, a key
# in another style, a section missing, an unknown member.
show = next(d for d in documents if "sections" in d and "dry_run" not in d)
drifts = []
d = copy.deepcopy(show); d["device"]["vendor_id"] = "16FD"; drifts.append(("a string id", d))
d = copy.deepcopy(show); d["device"]["productName"] = d["device"].pop("product_name")
drifts.append(("camelCase", d))
d = copy.deepcopy(show); del d["sections"]["power_save"]; drifts.append(("a section missing", d))
d = copy.deepcopy(show); d["extra"] = 1; drifts.append(("an unknown member", d))
d = copy.deepcopy(show); d["schema"] = 2; drifts.append(("another schema", d))
d = copy.deepcopy(show); del d["mapping"]; drifts.append(("the mapping missing", d))
d = copy.deepcopy(show); d["monitor"] = "DUMMY1"; drifts.append(("a monitor as a bare name", d))
d = copy.deepcopy(show); d["mapping"] = {"devices": None}; drifts.append(("no devices, no why", d))
for label, document in drifts:
    check(f"the schema refuses {label}", not validator.is_valid(document), "it was taken")

print(f"{passed} passed, {failed} failed")
sys.exit(1 if failed else 0)
