// Validates Kubernetes manifests: every document against the schema of its
// kind (kubernetes-models: validating models generated from the official
// Kubernetes OpenAPI schemas), then what the monitoring CronJob needs
// to work (an Indexed Job whose pod count matches the shard count it passes,
// a pod that ends, the shared volume writable by many nodes, the settings
// ConfigMap and the popularity Secret mounted), and that its pod is admitted
// under the "restricted" Pod Security standard and runs a pinned image with
// bounded local storage and no service-account token.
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
  checkRestrictedPod(pod, where, problems);
  if (!(pod.volumes || []).some(v => v.configMap)) problems.push(`${where}: no ConfigMap with the search settings`);
  if (!(pod.volumes || []).some(v => v.secret)) problems.push(`${where}: no Secret with the popularity word`);
}

// The "restricted" Pod Security standard (which includes "baseline"), as far
// as a pod template shows it, plus the house rules for a batch pod: a pinned
// image, an ephemeral-storage limit, no service-account token.
const kRestrictedVolumes = new Set(['configMap', 'csi', 'downwardAPI', 'emptyDir', 'ephemeral',
                                    'persistentVolumeClaim', 'projected', 'secret']);

function checkRestrictedPod(pod, where, problems) {
  const podContext = pod.securityContext || {};
  for (const host of ['hostNetwork', 'hostPID', 'hostIPC'])
    if (pod[host]) problems.push(`${where}: ${host} is not allowed`);
  for (const volume of pod.volumes || []) {
    const type = Object.keys(volume).find(key => key !== 'name');
    if (!kRestrictedVolumes.has(type)) problems.push(`${where}: volume ${volume.name} of type ${type} is not allowed`);
  }
  if (pod.automountServiceAccountToken !== false)
    problems.push(`${where}: automountServiceAccountToken is not false (the pod needs no API access)`);
  const seccomp = c => c.seccompProfile && ['RuntimeDefault', 'Localhost'].includes(c.seccompProfile.type);
  for (const container of [...(pod.initContainers || []), ...(pod.containers || [])]) {
    const name = `${where}: container ${container.name}`;
    const context = container.securityContext || {};
    if (context.privileged) problems.push(`${name}: privileged`);
    if (context.allowPrivilegeEscalation !== false) problems.push(`${name}: allowPrivilegeEscalation is not false`);
    if (context.runAsNonRoot !== true && podContext.runAsNonRoot !== true) problems.push(`${name}: runAsNonRoot is not true`);
    if (context.runAsUser === 0 || (context.runAsUser === undefined && podContext.runAsUser === 0))
      problems.push(`${name}: runs as user 0`);
    if (!seccomp(context) && !seccomp(podContext))
      problems.push(`${name}: no seccompProfile RuntimeDefault or Localhost`);
    const capabilities = context.capabilities || {};
    if (!(capabilities.drop || []).includes('ALL')) problems.push(`${name}: capabilities do not drop ALL`);
    for (const added of capabilities.add || [])
      if (added !== 'NET_BIND_SERVICE') problems.push(`${name}: adds capability ${added}`);
    const image = String(container.image || '');
    const tag = image.includes('@') ? 'digest' : (image.split('/').pop().split(':')[1] || '');
    if (!tag || tag === 'latest') problems.push(`${name}: image ${image} is not pinned to a version`);
    const limits = (container.resources && container.resources.limits) || {};
    if (!limits['ephemeral-storage']) problems.push(`${name}: no ephemeral-storage limit`);
  }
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
