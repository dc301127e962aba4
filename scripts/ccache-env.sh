# Sourced by scripts/build.sh and .ci/run: one compiler cache for developer builds and CI. Its hashes do not
# depend on where the checkout is (paths relative to the checkout, the current folder not hashed), so a build in
# any clone fills the cache that the next CI run reads. CCACHE_DIR and CCACHE_MAXSIZE may be set beforehand to
# use another cache; the hashing settings are fixed (CMake passes the same ones to every compile, see
# cmake/KSBuildSpeed.cmake, so builds made without these scripts share the cache too).
ks_checkout=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
export CCACHE_DIR=${CCACHE_DIR:-$HOME/.cache/kestrune-ccache}
export CCACHE_MAXSIZE=${CCACHE_MAXSIZE:-20G}
export CCACHE_BASEDIR=$ks_checkout
export CCACHE_NOHASHDIR=true
export CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
unset ks_checkout
