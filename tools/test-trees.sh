# Which build tree of tools/test.sh runs which tests, by CTest label: each test runs in one
# tree only, the one where it catches most. Sourced by tools/test.sh and by the test that checks
# the split (tests/build/tree_split_test.sh); the one place to change it.
#
#   asan   every test without one of the labels below: the unit, dialog, end-to-end and
#          program tests, under AddressSanitizer and UBSan. A test given no label, or a new
#          label, runs here.
#   ninja  the package tests (they pack and install what they build: an instrumented program
#          is not one to ship), the five-locale matrix (label locale), in the optimised
#          build users run, where a number read or written under a decimal comma goes wrong,
#          and the cases a sanitizer build skips (label plain: limits on memory and address
#          space, which AddressSanitizer's own reservations exceed).
#   make   a smoke set (label smoke): checks of what the build made, with CMake's other
#          generator, Unix Makefiles.
#   bare   the tree without GoogleTest and Google Benchmark, and its own check (label bare).
#   fuzz   the fuzzers (label fuzz), a bounded number of inputs each.
test_trees=(asan ninja make bare fuzz)

# test_tree_selection TREE: the ctest arguments that pick the tree's tests.
test_tree_selection() {
  case $1 in
    asan) echo "-LE ^(package|locale|plain|smoke|bare|fuzz)$" ;;
    ninja) echo "-L ^(package|locale|plain)$" ;;
    make) echo "-L ^smoke$" ;;
    bare) echo "-L ^bare$" ;;
    fuzz) echo "-L ^fuzz$" ;;
    *) return 1 ;;
  esac
}
