// Validates Kubernetes manifests: every document against the schema of its
// kind (kubernetes-models: validating models generated from the official
// Kubernetes OpenAPI specification), then what the monitoring CronJob needs
// to work (an Indexed Job whose pod count matches the shard count it passes,
// a pod that ends, the shared volume writable by many nodes, the settings
// ConfigMap and the popularity Secret mounted).
//
//   node validate.cjs FILE.yaml...
// Exit status: 0 valid, 1 invalid, 2 wrong usage or unreadable file.
'use strict';
const fs = require('fs');
const YAML = require('yaml');

function modelFor(apiVersion, kind) {
  if (typeof apiVersion !== 'string' || typeof kind !== 'string' || !/^[A-Za-z0-9.\/-]+$/.test(apiVersion + kind))
    return null;
  const [group, version] = apiVersion.includes('/') ? apiVersion.split('/') : ['', apiVersion];
  try {
    return require(`kubernetes-models/${group ? group + '/' : ''}${version}/${kind}`)[kind] || null;
  } catch (e) {
    return null;
  }
}

function checkCronJob(object, all, problems) {
  const job = object.spec && object.spec.jobTemplate && object.spec.jobTemplate.spec;
  const where = `CronJob ${object.metadata.name}`;
  if (!job) return problems.push(`${where}: no jobTemplate.spec`);
  if (job.completionMode !== 'Indexed') problems.push(`${where}: completionMode is not Indexed`);
  if (!(job.completions >= 1)) problems.push(`${where}: completions missing`);
  if (job.parallelism !== undefined && job.parallelism > job.completions)
    problems.push(`${where}: parallelism above completions`);
  const pod = job.template && job.template.spec;
  if (!pod) return problems.push(`${where}: no pod template`);
  if (pod.restartPolicy !== 'Never' && pod.restartPolicy !== 'OnFailure')
    problems.push(`${where}: a Job's pods need restartPolicy Never or OnFailure`);
  const volumes = new Map((pod.volumes || []).map(v => [v.name, v]));
  for (const container of pod.containers || []) {
    const env = new Map((container.env || []).map(e => [e.name, e.value]));
    if (env.has('PAGEWRIGHT_SHARDS') && Number(env.get('PAGEWRIGHT_SHARDS')) !== job.completions)
      problems.push(`${where}: PAGEWRIGHT_SHARDS ${env.get('PAGEWRIGHT_SHARDS')} is not completions ${job.completions}`);
    for (const mount of container.volumeMounts || [])
      if (!volumes.has(mount.name)) problems.push(`${where}: volume ${mount.name} is mounted but not declared`);
  }
  for (const volume of volumes.values()) {
    if (volume.persistentVolumeClaim) {
      const claim = all.find(o => o.kind === 'PersistentVolumeClaim' && o.metadata.name === volume.persistentVolumeClaim.claimName);
      if (!claim) problems.push(`${where}: claim ${volume.persistentVolumeClaim.claimName} is not in the files`);
      else if (!(claim.spec.accessModes || []).includes('ReadWriteMany'))
        problems.push(`${where}: claim ${claim.metadata.name} is not ReadWriteMany (the pods run on many nodes)`);
    }
    if (volume.configMap && !all.find(o => o.kind === 'ConfigMap' && o.metadata.name === volume.configMap.name))
      problems.push(`${where}: ConfigMap ${volume.configMap.name} is not in the files`);
  }
  if (!(pod.volumes || []).some(v => v.configMap)) problems.push(`${where}: no ConfigMap with the search settings`);
  if (!(pod.volumes || []).some(v => v.secret)) problems.push(`${where}: no Secret with the popularity word`);
}

function main(files) {
  if (files.length === 0) {
    console.error('usage: node validate.cjs FILE.yaml...');
    return 2;
  }
  const problems = [];
  const objects = [];
  for (const file of files) {
    let text;
    try {
      text = fs.readFileSync(file, 'utf8');
    } catch (e) {
      console.error(`${file}: ${e.message}`);
      return 2;
    }
    for (const document of YAML.parseAllDocuments(text)) {
      if (document.errors.length) {
        problems.push(`${file}: ${document.errors.map(e => e.message).join('; ')}`);
        continue;
      }
      const object = document.toJS();
      if (object === null) continue;
      const Model = modelFor(object.apiVersion, object.kind);
      const name = `${file}: ${object.kind} ${object.metadata && object.metadata.name}`;
      if (!Model) {
        problems.push(`${name}: unknown apiVersion/kind ${object.apiVersion}/${object.kind}`);
        continue;
      }
      try {
        new Model(object).validate();
      } catch (e) {
        const details = (e.errors || []).map(x => `${x.instancePath} ${x.message}`).join('; ');
        problems.push(`${name}: ${details || e.message}`);
        continue;
      }
      objects.push(object);
      console.log(`valid: ${name}`);
    }
  }
  for (const object of objects)
    if (object.kind === 'CronJob') checkCronJob(object, objects, problems);
  for (const problem of problems) console.error(`invalid: ${problem}`);
  return problems.length ? 1 : 0;
}

process.exitCode = main(process.argv.slice(2));
