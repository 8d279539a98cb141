# The Khronos glTF validator from the npm registry, installed once into the
# build folder (never committed) with the machine's Node.js and npm, and run
# on .glb files. Sourced by the end-to-end scripts after lib.sh.

GLTF_VALIDATOR_VERSION=2.0.0-dev.3.10

# Installs the validator into BUILD/gltf-validator unless it is there.
# Returns 0 when it is ready, 3 when the npm registry cannot be reached (the
# caller skips its checks), 1 for anything else, with the reason printed.
gltf_validator_install() {
    local folder="$1/gltf-validator" staging installed
    if ! command -v node >/dev/null || ! command -v npm >/dev/null; then
        echo "the glTF validator needs node and npm (make test installs them)"
        return 1
    fi
    installed=$(node -p "require('$folder/node_modules/gltf-validator/package.json').version" 2>/dev/null)
    [ "$installed" = "$GLTF_VALIDATOR_VERSION" ] && return 0
    if ! timeout 60 npm ping >/dev/null 2>&1; then
        echo "SKIPPED: the npm registry cannot be reached, so the glTF validator cannot be installed;" \
             "the .glb files are not validated"
        return 3
    fi
    # Installed beside its place and moved in whole, so that a cut-short
    # install is never taken for a finished one.
    staging=$(mktemp -d "$1/gltf-validator.XXXXXX")
    if ! timeout 240 npm install --prefix "$staging" --no-audit --no-fund --no-save --loglevel=error \
            "gltf-validator@$GLTF_VALIDATOR_VERSION"; then
        rm -rf "$staging"
        echo "npm could not install gltf-validator@$GLTF_VALIDATOR_VERSION"
        return 1
    fi
    rm -rf "$folder"
    mv "$staging" "$folder"
}

# Validates the files; prints the validator's report and returns 1 when any
# file has an error. Usage: gltf_validate BUILD FILE.glb...
gltf_validate() {
    local build=$1; shift
    node "$(dirname "${BASH_SOURCE[0]}")/validate_glb.js" "$build/gltf-validator" "$@"
}
