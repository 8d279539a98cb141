// Validates .glb files with the Khronos glTF validator installed under the
// folder given first: prints each file's counts and every error and warning,
// and exits with 1 when any file has an error (2 when it cannot run).
// Usage: node validate_glb.js FOLDER FILE.glb...
'use strict';
const fs = require('fs');
const path = require('path');

const [folder, ...files] = process.argv.slice(2);
let validator;
try {
    validator = require(path.join(folder, 'node_modules', 'gltf-validator'));
} catch (e) {
    console.error(`the glTF validator is not installed in ${folder}: ${e.message}`);
    process.exit(2);
}

const severities = ['error', 'warning', 'info', 'hint'];

(async () => {
    console.log(`glTF validator ${validator.version()}`);
    let failed = false;
    for (const file of files) {
        let report;
        try {
            report = await validator.validateBytes(new Uint8Array(fs.readFileSync(file)),
                                                   {uri: path.basename(file), maxIssues: 0});
        } catch (e) {
            console.log(`${file}: the validator could not read it: ${e}`);
            failed = true;
            continue;
        }
        const issues = report.issues;
        console.log(`${file}: ${issues.numErrors} errors, ${issues.numWarnings} warnings, ` +
                    `${issues.numInfos} infos, ${issues.numHints} hints`);
        for (const m of issues.messages)
            if (m.severity <= 1)
                console.log(`  ${severities[m.severity]} ${m.code} at ${m.pointer || m.offset}: ${m.message}`);
        if (issues.numErrors > 0) failed = true;
    }
    process.exit(failed ? 1 : 0);
})();
