# Shared by the tools/campaign-* scripts: finding the built programs, scratch folders,
# and the table they print. Sourced, not run.

campaign_root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

# The build folder: --build DIR, else build/release (built when missing).
campaign_build_dir() {
  local dir=$1
  if [ -z "$dir" ]; then
    dir=$campaign_root/build/release
    if [ ! -x "$dir/zorvik" ] || [ ! -x "$dir/zorvik-campaign" ]; then
      (cd "$campaign_root" && cmake --preset release >/dev/null &&
        cmake --build --preset release -j 4 --target zorvik zorvik-campaign zorvik-services >/dev/null) || return 1
    fi
  fi
  for p in zorvik zorvik-campaign zorvik-services; do
    [ -x "$dir/$p" ] || { echo "campaign: $dir/$p is not built" >&2; return 1; }
  done
  (cd "$dir" && pwd)
}

# A scratch folder under --work DIR (kept) or a fresh temporary one (removed at exit).
campaign_work_dir() {
  local dir=$1
  if [ -n "$dir" ]; then
    rm -rf "$dir" && mkdir -p "$dir" && (cd "$dir" && pwd)
  else
    mktemp -d "${TMPDIR:-/tmp}/zorvik-campaign.XXXXXX"
  fi
}

# Elapsed whole seconds since $campaign_started.
campaign_elapsed() { echo $(( $(date +%s) - campaign_started )); }

# A row of the outcome table: name and value, aligned.
campaign_row() { printf '  %-44s %s\n' "$1" "$2"; }

# The playable maps, in unlock order.
campaign_maps=(Glass GlassWet GlassWind Volcano Desert Snow Stone Wood)

# Reads the command line ("$@") into variables by a table on standard input, a line
# an option: "--name META var" takes the next word into $var; "--name var=value" is a
# flag that sets $var. Anything else prints the usage line the table makes and
# exits 2. The variables keep the defaults set before.
campaign_options() {
  local -a names=() metas=() vars=()
  local usage="" name meta var
  while read -r name meta var; do
    [ -z "$name" ] && continue
    if [ -z "$var" ]; then var=$meta meta=""; fi
    names+=("$name") metas+=("$meta") vars+=("$var")
    usage+=" [$name${meta:+ $meta}]"
  done
  while [ $# -gt 0 ]; do
    local i found=""
    for i in "${!names[@]}"; do
      [ "$1" = "${names[i]}" ] || continue
      found=1
      if [ -z "${metas[i]}" ]; then
        printf -v "${vars[i]%%=*}" '%s' "${vars[i]#*=}"
        shift
      elif [ $# -ge 2 ]; then
        printf -v "${vars[i]}" '%s' "$2"
        shift 2
      else
        found=""
      fi
      break
    done
    [ -n "$found" ] || { echo "usage: $0$usage" >&2; exit 2; }
  done
}
