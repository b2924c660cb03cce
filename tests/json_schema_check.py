#!/usr/bin/env python3
"""Checks a JSON document that bqdm wrote against the JSON Schema of its documents.

    json_schema_check.py SCHEMA COMMAND DOCUMENT

COMMAND names the document's definition in the schema's $defs (fields, check,
extract, merge); DOCUMENT may hold one document a line. Prints nothing and exits 0 when the document matches; otherwise
prints the validator's message and exits 1.
"""
import json
import sys

import jsonschema


def main():
    schema_file, command, document_file = sys.argv[1:]
    with open(schema_file, encoding="utf-8") as f:
        schema = json.load(f)
    jsonschema.Draft202012Validator.check_schema(schema)
    # The whole schema with its root pointing at the one document.
    schema.pop("oneOf")
    schema["$ref"] = "#/$defs/" + command
    # One document, or with several extracts one a line (JSON Lines).
    with open(document_file, encoding="ascii") as f:
        lines = f.read().splitlines()
    for number, line in enumerate(lines, 1):
        document = json.loads(line)
        error = jsonschema.exceptions.best_match(jsonschema.Draft202012Validator(schema).iter_errors(document))
        if error is None:
            continue
        where = "".join("/" + str(p) for p in error.absolute_path) or "/"
        print(f"{command} --json at {where}" + (f" (line {number})" if len(lines) > 1 else "") + f": {error.message}")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
