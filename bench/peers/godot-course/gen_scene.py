# Writes scene.json: Velora's play scene (assets/scenes/Game.json) as a flat node list for the
# Godot peer: name, parent, transform, collider, whether its contacts are heard, active, and the
# per-frame role of its components (what the peer's scripts do each frame).
import json, sys
src = sys.argv[1]
d = json.load(open(src))
# Velora component type -> peer per-frame role
ROLE = {
  'roll2': 'rotate', 'roll3': 'rotate', 'rollfan': 'rotate', 'keeproll': 'rotate', 'rollondummy': 'rotate',
  'democont': 'rotate', 'bganimate': 'rotate', 'textureroll': 'scroll',
  'colorlerp': 'color',
  'scoreee': 'label', 'distance': 'label', 'coinsview': 'label', 'savedtotalcoins': 'label',
  'lastscore': 'label', 'lastscoreview': 'label', 'Levelno': 'label', 'time': 'label', 'wave': 'label',
  'playlife': 'label',
  'camfollow': 'follow',
  'createblocks': 'createblocks', 'createblocks1': 'createblocks1', 'createcube': 'createcube',
  'path_create': 'path_create', 'Player': 'player',
}
# components with a per-frame handler that only checks flags or input
FLAG = {'_tvback','admobA','camshake','checkcoins','continueplaying','escapeback','finishscreen',
        'fullscreen1','gameonn','gameover','gamestart','levelfog','pause','pausescreen','playercontrolA',
        'power1','reload','reload1','rollonpress','selectplayer','sleep','soundchange1','video2'}
CONTACT = {'playerhit'}
nodes = []
def walk(o, parent, active):
    i = len(nodes)
    act = active and o.get('active', True)
    roles = []
    for c in o.get('components', []):
        t = c['type']
        if t in ROLE: roles.append(ROLE[t])
        elif t in FLAG: roles.append('flag')
    n = {'name': o['name'], 'parent': parent, 'pos': o.get('position', [0,0,0]),
         'euler': o.get('euler', [0,0,0]), 'scale': o.get('scale', [1,1,1]),
         'active': act, 'roles': roles,
         'listen': any(c['type'] in CONTACT for c in o.get('components', []))}
    if 'collider' in o:
        col = o['collider']
        n['box'] = col.get('box', [1,1,1]); n['center'] = col.get('center', [0,0,0])
    if 'animator' in o:
        for clip in o['animator'].get('clips', []):
            if clip.get('name') == 'spin' and 'rotate' in clip and o['animator'].get('bools', {}).get('move', True):
                n['spin'] = clip['rotate']
    nodes.append(n)
    for ch in o.get('children', []): walk(ch, i, act)
for o in d['objects']: walk(o, -1, True)
json.dump(nodes, open('scene.json', 'w'))
roles = {}
for n in nodes:
    for r in n['roles']: roles[r] = roles.get(r, 0) + 1
print(len(nodes), 'nodes,', sum(1 for n in nodes if 'box' in n), 'colliders, roles', roles,
      'spinning', [n['name'] for n in nodes if 'spin' in n])
