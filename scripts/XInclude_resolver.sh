#!/bin/sh
# Resolves the XIncludes of a behaviour file for one player.
#
#   XInclude_resolver.sh FILE DIR NUMBER
#
# reads DIR/FILE and writes the resolved document to DIR/pp/FILE.ppNUMBER
# (NUMBER: the uniform number, 1 to 11). The output is written under a temporary
# name in DIR/pp and renamed, so a reader never sees half a file. Exit status:
# 0 done, 2 bad arguments, 1 any other failure (then no output is left behind).
# The arguments are data only: always quoted, never evaluated.

usage() {
  echo "usage: XInclude_resolver.sh FILE DIR NUMBER (NUMBER 1..11)" >&2
  exit 2
}

[ "$#" -eq 3 ] || usage
file=$1
dir=$2
number=$3
[ -n "$file" ] && [ -n "$dir" ] || usage
case $number in
  [1-9] | 1[01]) ;;
  *) usage ;;
esac

# A relative directory beginning with '-' must not look like an option.
case $dir in
  /*) ;;
  *) dir=./$dir ;;
esac

source_file=$dir/$file
target=$dir/pp/$file.pp$number
target_dir=$(dirname -- "$target") || exit 1

if [ ! -f "$source_file" ] || [ ! -r "$source_file" ]; then
  echo "XInclude_resolver.sh: cannot read $source_file" >&2
  exit 1
fi
mkdir -p -- "$target_dir" || exit 1

temporary=$(mktemp "$target_dir/.xinclude.XXXXXX") || exit 1
trap 'rm -f -- "$temporary"' EXIT
trap 'exit 1' HUP INT TERM

xmllint --nonet --xinclude -o "$temporary" "$source_file" || exit 1
chmod 644 "$temporary" || exit 1
mv -f -- "$temporary" "$target" || exit 1
exit 0
