// Runs the Khronos glTF validator over every .glb given (files or folders, searched recursively).
// Prints one line per file and every error; exits 1 when any file has an error (warnings are reported only).
// Usage: node validate.js <file-or-dir>...
'use strict';
const fs = require('fs');
const path = require('path');
const validator = require('gltf-validator');

function collect(p, out) {
    const st = fs.statSync(p);
    if (st.isDirectory()) {
        for (const e of fs.readdirSync(p).sort()) collect(path.join(p, e), out);
    } else if (p.endsWith('.glb')) {
        out.push(p);
    }
    return out;
}

async function main() {
    const files = process.argv.slice(2).reduce((acc, p) => collect(p, acc), []);
    if (files.length === 0) {
        console.error('validate: no .glb files found');
        return 1;
    }
    let failed = 0;
    for (const file of files) {
        let report;
        try {
            report = await validator.validateBytes(new Uint8Array(fs.readFileSync(file)), {
                uri: path.basename(file),
                maxIssues: 200,
                // models carry no external resources; asking for one is itself a fault
                externalResourceFunction: (uri) => Promise.reject(new Error('external resource ' + uri)),
            });
        } catch (err) {
            console.log(`FAIL ${file}: ${err}`);
            failed++;
            continue;
        }
        const is = report.issues;
        const status = is.numErrors > 0 ? 'FAIL' : 'ok  ';
        console.log(`${status} ${file}: ${is.numErrors} errors, ${is.numWarnings} warnings`);
        for (const m of is.messages) {
            if (m.severity === 0) console.log(`     error ${m.code} ${m.pointer || ''}: ${m.message}`);
        }
        if (is.numErrors > 0) failed++;
    }
    console.log(`validated ${files.length} files, ${failed} with errors`);
    return failed > 0 ? 1 : 0;
}

main().then((code) => process.exit(code), (err) => { console.error(err); process.exit(2); });
