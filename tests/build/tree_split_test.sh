#!/usr/bin/env bash
# Each test of this build tree runs in exactly one of tools/test.sh's trees: lists, for every
# test CTest knows here, the trees whose label selection (tools/test-trees.sh) picks it, and
# fails if a test is picked by none (it would never run) or by more than one (it would run
# twice). The fuzz and bare trees' own tests exist only in their configurations; their
# selections must pick nothing here.
# Usage: tree_split_test.sh SOURCE_DIR BINARY_DIR
set -euo pipefail
source_dir=$1 binary_dir=$2
. "$source_dir/tools/test-trees.sh"

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

names() { # JSON of ctest --show-only=json-v1 on stdin: one test name a line
  python3 -c 'import json, sys
for test in json.load(sys.stdin)["tests"]:
    print(test["name"])'
}

ctest --test-dir "$binary_dir" --show-only=json-v1 | names | sort >"$tmp/all"
[ -s "$tmp/all" ] || { echo "FAIL: no tests in $binary_dir"; exit 1; }
for tree in "${test_trees[@]}"; do
  read -r -a selection <<<"$(test_tree_selection "$tree")"
  ctest --test-dir "$binary_dir" --show-only=json-v1 "${selection[@]}" | names \
    | sed "s/\$/\t$tree/" >>"$tmp/picked"
done

# name<TAB>trees (comma-separated), for every test, those picked by none included.
python3 - "$tmp/all" "$tmp/picked" <<'PY'
import sys
names = [line.rstrip("\n") for line in open(sys.argv[1])]
trees = {name: [] for name in names}
for line in open(sys.argv[2]):
    name, tree = line.rstrip("\n").split("\t")
    trees.setdefault(name, []).append(tree)
faults = 0
for name in sorted(trees):
    where = trees[name]
    print(f"{name}\t{','.join(where) or '-'}")
    if len(where) != 1:
        faults += 1
        print(f"FAIL: {name} runs in {len(where)} trees ({', '.join(where) or 'none'})", file=sys.stderr)
counts = {}
for where in trees.values():
    for tree in where:
        counts[tree] = counts.get(tree, 0) + 1
print("tests per tree:", ", ".join(f"{t} {n}" for t, n in sorted(counts.items())))
sys.exit(1 if faults else 0)
PY
