# The Debian source packages and stamps that scripts/windows_deps.sh and
# scripts/web_deps.sh build their libraries from; sourced by both, which set
# $deps_script (their name, for the lines printed) first. The functions use
# $deps, the deps folder.

# Each stage's seconds ("stage <name>" starts the next), die() with the
# script's name, and sudo where not root.
now() { date +%s.%N; }
elapsed() { # label start end
  awk -v n="$deps_script" -v l="$1" -v a="$2" -v b="$3" 'BEGIN { printf "%s: %-16s %7.1f s\n", n, l, b - a }'
}
script_start=$(now)
stage_start=$script_start
stage_name=""
stage() {
  local t
  t=$(now)
  if [ -n "$stage_name" ]; then
    elapsed "$stage_name" "$stage_start" "$t"
  fi
  stage_name=$1
  stage_start=$t
}
die() { echo "$deps_script: $*" >&2; exit 1; }
sudo_cmd=""
[ "$(id -u)" -ne 0 ] && sudo_cmd="sudo"
# install_missing, for the tools each script needs.
. "$(dirname "${BASH_SOURCE[0]}")/apt_missing.sh"

# Prints "<source package> <source version>" for a binary package: the
# installed one if there is one, else apt's candidate. The source version is
# not always the binary one (binNMUs), so it comes from the Source field.
source_of() {
  local pkg=$1 status ver src line
  status=$(dpkg-query -W -f='${Status}|${source:Package}|${source:Version}' "$pkg" 2>/dev/null || true)
  if [[ $status == "install ok installed|"* ]]; then
    IFS='|' read -r _ src ver <<<"$status"
    echo "$src $ver"
    return
  fi
  ver=$(apt-cache policy "$pkg" 2>/dev/null | awk '/Candidate:/ {print $2}')
  if [ -z "$ver" ] || [ "$ver" = "(none)" ]; then
    return
  fi
  line=$(apt-cache show "$pkg=$ver" 2>/dev/null | awk '/^Source:/ {sub(/^Source: */, ""); print; exit}')
  src=${line%% *}
  [ -n "$src" ] || src=$pkg
  if [[ $line == *"("*")"* ]]; then
    ver=${line#*(}
    ver=${ver%%)*}
  fi
  echo "$src $ver"
}

# The source packages of the three libraries both builds take, at the
# versions this machine's libsdl2-dev, libsdl2-mixer-dev and libfreetype-dev
# come at: sets sdl_pkg sdl_ver, mix_pkg mix_ver and ft_pkg ft_ver. apt's
# lists are updated once when it knows none of them yet.
library_sources() {
  local sdl_src mix_src ft_src
  sdl_src=$(source_of libsdl2-dev)
  mix_src=$(source_of libsdl2-mixer-dev)
  ft_src=$(source_of libfreetype-dev)
  if [ -z "$sdl_src" ] || [ -z "$mix_src" ] || [ -z "$ft_src" ]; then
    echo "$deps_script: apt knows no libsdl2-dev, libsdl2-mixer-dev or libfreetype-dev yet; updating the machine's lists"
    $sudo_cmd apt-get update
    sdl_src=$(source_of libsdl2-dev)
    mix_src=$(source_of libsdl2-mixer-dev)
    ft_src=$(source_of libfreetype-dev)
  fi
  [ -n "$sdl_src" ] || die "no version of libsdl2-dev is known to apt"
  [ -n "$mix_src" ] || die "no version of libsdl2-mixer-dev is known to apt"
  [ -n "$ft_src" ] || die "no version of libfreetype-dev is known to apt"
  read -r sdl_pkg sdl_ver <<<"$sdl_src"
  read -r mix_pkg mix_ver <<<"$mix_src"
  read -r ft_pkg ft_ver <<<"$ft_src"
}

# Source package files are named without the epoch.
file_version() { echo "${1#*:}"; }
dsc_of() { echo "$deps/src/${1}_$(file_version "$2").dsc"; }

# A stamp is its recipe on the first line, then the checksums of the files
# that stand for the library. It is only good while the recipe is the same and
# every file is still there, whole.
stamp_ok() { # stamp recipe files...
  local stamp=$1 recipe=$2
  shift 2
  [ -f "$stamp" ] && [ "$(head -n 1 "$stamp")" = "$recipe" ] || return 1
  [ "$(tail -n +2 "$stamp" | wc -l)" -eq $# ] || return 1
  (cd / && tail -n +2 "$stamp" | sha256sum --check --status) 2>/dev/null
}
write_stamp() { # stamp recipe files...
  local stamp=$1 recipe=$2
  shift 2
  { echo "$recipe"; sha256sum "$@"; } >"$stamp.new"
  mv "$stamp.new" "$stamp"
}

# Downloads the source packages named "<package>=<version>" into $deps/src through a private apt setup kept under <deps folder>/apt:
# the machine's own sources, lists and caches are only read.
fetch_sources() { # packages...
  local apt_dir=$deps/apt p
  local -a apt_opts
  mkdir -p "$apt_dir/sources.list.d" "$apt_dir/lists/partial" \
    "$apt_dir/cache/archives/partial" "$apt_dir/apt.conf.d" "$deps/src"
  cat >"$apt_dir/sources.list.d/bookworm-src.sources" <<'EOF'
Types: deb-src
URIs: http://deb.debian.org/debian
Suites: bookworm bookworm-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg

Types: deb-src
URIs: http://deb.debian.org/debian-security
Suites: bookworm-security
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
EOF
  # The machine's apt settings (proxy, date checks against a frozen mirror)
  # still hold, but not its update hooks, which refresh the machine's own
  # caches. Parts must be named before apt reads them, hence APT_CONFIG.
  rm -f "$apt_dir/apt.conf.d/"*
  cp /etc/apt/apt.conf.d/* "$apt_dir/apt.conf.d/" 2>/dev/null || true
  cat >"$apt_dir/apt.conf.d/zz-private-no-hooks" <<'EOF'
#clear APT::Update::Pre-Invoke;
#clear APT::Update::Post-Invoke;
#clear APT::Update::Post-Invoke-Success;
EOF
  printf 'Dir::Etc::Parts "%s";\n' "$apt_dir/apt.conf.d" >"$apt_dir/apt.conf"
  apt_opts=(-o Dir::Etc::SourceList=/dev/null
    -o "Dir::Etc::SourceParts=$apt_dir/sources.list.d"
    -o "Dir::State::Lists=$apt_dir/lists"
    -o "Dir::Cache=$apt_dir/cache"
    -o "Dir::Cache::archives=$apt_dir/cache/archives")
  # apt drops to the _apt user to download, which cannot write a root-owned
  # private folder; as root, download as root.
  [ "$(id -u)" -eq 0 ] && apt_opts+=(-o APT::Sandbox::User=root)
  APT_CONFIG=$apt_dir/apt.conf apt-get "${apt_opts[@]}" -q update
  (cd "$deps/src" &&
    APT_CONFIG=$apt_dir/apt.conf apt-get "${apt_opts[@]}" -q source --download-only "$@")
  for p in "$@"; do
    [ -f "$(dsc_of "${p%%=*}" "${p#*=}")" ] || die "apt-get source did not bring $p"
  done
}

# Unpacks a source package afresh (dpkg-source applies Debian's patches) and
# prints its folder.
unpack() { # pkg version
  local dir
  dir=$deps/src/$1-$(file_version "$2")
  rm -rf "$dir"
  dpkg-source --no-check -x "$(dsc_of "$1" "$2")" "$dir" >&2
  echo "$dir"
}
